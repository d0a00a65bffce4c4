// Kelmora's application object: where the launcher and its programs lie, one running launcher
// per user (beside one Ripper), and the front window run until it closes.
#pragma once

#include <string>

namespace zentavo {

inline constexpr const char* kLauncherSecondCopyText =
    "There's an instance running of the program so you can't run another instance.";

class CLauncherApp {
  public:
    CLauncherApp();

    // The start-up sequence and the front window's life; the program's exit code.
    int InitInstance();

    const std::string& ModuleFolder() const { return moduleFolder_; }  // ends in '/'
    const std::string& AppName() const { return appName_; }  // the executable's name: "Kelmora"
    const std::string& ProductName() const { return productName_; }

  private:
    std::string moduleFolder_;
    std::string appName_;
    std::string productName_;
};

}  // namespace zentavo
