// A folder of one test's own under $TMPDIR (or /tmp), made with a name no other run can have
// and removed with everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string>

namespace zentavo::test {

class TempFolder {
  public:
    // The folder's name starts with prefix; throws when it cannot be made.
    explicit TempFolder(const std::string& prefix = "zentavo");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace zentavo::test
