// Ripper's application object: where the program's own files lie, one running copy per user,
// where the settings are kept, and the main window run until it closes.
#pragma once

#include <string>

class QWidget;

namespace zentavo {

inline constexpr const char* kProductName = "Zentavo";
inline constexpr const char* kSecondCopyText =
    "There's an instance running of the program so you can't run another instance.";

struct RipperAppPaths {
    std::string moduleFolder;  // the executable's folder, ending in '/'
    std::string appName;       // the executable's name without extension: "Ripper"
    std::string codecsIniPath;
};

// The paths of the running executable (QCoreApplication must exist).
RipperAppPaths CurrentAppPaths();

class CRipperApp {
  public:
    CRipperApp();

    // The start-up sequence and the main window's life; the program's exit code.
    int InitInstance();
    // Opens "ripperhelp.chm" beside the executable with the desktop; a missing file or viewer
    // shows nothing.
    void OpenHelpFile() const;

    const RipperAppPaths& Paths() const { return paths_; }

  private:
    RipperAppPaths paths_;
};

}  // namespace zentavo
