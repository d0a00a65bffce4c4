// The desktop shell on Linux: a letter path is opened with the desktop's default handler.
#pragma once

#include "platform/DriveNamespace.h"
#include "platform/Shell.h"

namespace zentavo {

class QtShell final : public IShell {
  public:
    explicit QtShell(const DriveNamespace& drives) : drives_(drives) {}
    // Only "open" has a desktop equivalent; any other verb opens nothing.
    bool Execute(const std::string& verb, const std::string& path) override;

  private:
    const DriveNamespace& drives_;
};

}  // namespace zentavo
