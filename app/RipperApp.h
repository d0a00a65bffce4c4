// Ripper's application object: where the program's own files lie, one running copy per user,
// where the settings are kept, and the main window run until it closes.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace zentavo {

class IDesktopFiles;

inline constexpr const char* kProductName = "Zentavo";
inline constexpr const char* kSecondCopyText =
    "There's an instance running of the program so you can't run another instance.";

// The help beside the program: compiled, and the same pages as HTML for desktops that have no
// viewer for the compiled form.
inline constexpr const char* kHelpFile = "ripperhelp.chm";
inline constexpr const char* kHelpPages = "help/index.html";

// Drive C: is the home folder, and the converted videos go to "C:\\Converted Videos": without a
// home they would land at the file system's root.
inline constexpr const char* kNoHomeText =
    "Zentavo cannot start: the environment variable HOME does not name your home folder, where "
    "the converted videos go. Start it from your desktop session, or set HOME.";

// What is wrong with the home folder the environment names (home is HOME's value, null when it
// is unset): nothing for an absolute path, else kNoHomeText.
std::optional<std::string> HomeFolderProblem(const char* home);

struct RipperAppPaths {
    std::string moduleFolder;  // the executable's folder, ending in '/'
    std::string appName;       // the executable's name without extension: "Ripper"
    std::string codecsIniPath;
};

// The paths of the running executable (QCoreApplication must exist).
RipperAppPaths CurrentAppPaths();

// Hands moduleFolder's help file to the desktop, or its HTML pages where no application there
// opens the help file (or the one that should could not be started). Without a help file
// nothing is shown. The native path that nothing opened (the pages, or the help file where there
// are none); nothing when the desktop took one or there is no help file.
std::optional<std::string> OpenHelpFile(IDesktopFiles& desktop, const std::string& moduleFolder);

class CRipperApp {
  public:
    CRipperApp();

    // The start-up sequence and the main window's life; the program's exit code.
    int InitInstance();
    // Opens "ripperhelp.chm" beside the executable with the desktop (see the free function);
    // says so in a message when nothing on the desktop opens it.
    void OpenHelpFile() const;

    const RipperAppPaths& Paths() const { return paths_; }

  private:
    RipperAppPaths paths_;
};

}  // namespace zentavo
