// The desktop shell on Linux: a letter path is opened with the desktop's default handler.
#pragma once

#include <functional>
#include <string>

#include "platform/DriveNamespace.h"
#include "platform/Shell.h"

namespace zentavo {

class QtShell final : public IShell {
  public:
    // Hands a native path to the desktop; true when a program was started for it.
    using Opener = std::function<bool(const std::string& nativePath)>;
    // nothingOpens hears the path (as the machine names it) that the desktop had no program
    // for: a desktop without xdg-open starts nothing, and the user must be told. opener: the
    // desktop's (QDesktopServices) where none is given.
    explicit QtShell(const DriveNamespace& drives,
                     std::function<void(const std::string& shownPath)> nothingOpens = nullptr,
                     Opener opener = nullptr);
    // Only "open" has a desktop equivalent; any other verb opens nothing.
    bool Execute(const std::string& verb, const std::string& path) override;

  private:
    const DriveNamespace& drives_;
    std::function<void(const std::string&)> nothingOpens_;
    Opener opener_;
};

}  // namespace zentavo
