// One QApplication for the whole test program: widgets need it before the first test, and Qt
// allows only one per process.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class WidgetsEnvironment final : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "widgets_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
