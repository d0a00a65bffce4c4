// Start-up: the module folder, the single-instance lock taken before any window or setting is
// touched, the settings store, and the main window.
#include "app/RipperApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/RipperDlg.h"
#include "platform/DesktopFiles.h"
#include "platform/DriveNamespace.h"
#include "platform/Shell.h"
#include "platform/linux/ProgramFolder.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtDesktopFiles.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtSettingsStore.h"

namespace zentavo {

// A second start's call to the running copy: QT_LOGGING_RULES="zentavo.instance.info=true".
Q_LOGGING_CATEGORY(lcInstance, "zentavo.instance", QtWarningMsg)

std::optional<std::string> HomeFolderProblem(const char* home) {
    // Unset, empty or relative: a relative one would follow the working folder.
    if (home == nullptr || home[0] != '/') return std::string(kNoHomeText);
    return std::nullopt;
}

RipperAppPaths CurrentAppPaths() {
    RipperAppPaths paths;
    // The system's bytes, not Qt's text of them: Qt cannot name a folder that is not valid
    // UTF-8 and would give "/".
    if (const std::optional<ProgramLocation> program = CurrentProgram()) {
        paths.moduleFolder = program->folder;
        paths.appName = program->name;
    } else {
        paths.moduleFolder = QCoreApplication::applicationDirPath().toStdString();
        if (paths.moduleFolder.empty() || paths.moduleFolder.back() != '/')
            paths.moduleFolder += '/';
        paths.appName =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    }
    paths.codecsIniPath = paths.moduleFolder + "codecs.ini";
    return paths;
}

CRipperApp::CRipperApp() : paths_(CurrentAppPaths()) {}

int CRipperApp::InitInstance() {
    if (const auto problem = HomeFolderProblem(std::getenv("HOME"))) {
        QtMessageBox(nullptr).Show(*problem, kProductName, MessageButtons::Ok, MessageIcon::Stop);
        return 1;
    }
    InstanceLock lock(kProductName);
    if (!lock.TryLock()) {
        // The running window comes to the front, and this copy says why it does not run.
        InstanceBeacon(kProductName).Call();
        QtMessageBox(nullptr).Show(kSecondCopyText, kProductName, MessageButtons::Ok,
                                   MessageIcon::Information);
        return 0;
    }
    // The icons are set once the window has shown its first frame (CRipperDlg).
    // The menu entry's id (packaging/): a Wayland desktop matches the window to its entry and
    // icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentavo.Zentavo"));
    QtSettingsStore settings;  // "Zentavo"/"Zentavo", whatever the executable is called

    MachineOwnServices machine;
    RipperDlgServices services;
    services.moduleFolder = paths_.moduleFolder;
    services.appName = paths_.appName;
    services.settings = &settings;
    services.openHelp = [this] { OpenHelpFile(); };
    services.machine = machine.Services();
    CRipperDlg window(services);
    machine.SetDialogOwner(&window);
    InstanceBeacon beacon(kProductName);
    beacon.Listen([&window] {
        qCInfo(lcInstance) << "another copy was started: this window comes to the front";
        if (window.isMinimized()) window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.DoModal();
    return 0;
}

std::optional<std::string> OpenHelpFile(IDesktopFiles& desktop, const std::string& moduleFolder) {
    const auto isFile = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    const std::string help = moduleFolder + kHelpFile;
    if (!isFile(help)) return std::nullopt;
    // A plain Debian desktop has no CHM viewer; handing it the file anyway would at best show
    // a browser's download prompt.
    if (desktop.HasViewerFor(help) && desktop.Open(help)) return std::nullopt;
    const std::string pages = moduleFolder + kHelpPages;
    if (!isFile(pages)) return help;
    if (desktop.Open(pages)) return std::nullopt;
    return pages;
}

void CRipperApp::OpenHelpFile() const {
    QtDesktopFiles desktop;
    if (const auto unopened = zentavo::OpenHelpFile(desktop, paths_.moduleFolder)) {
        const char* home = std::getenv("HOME");
        QtMessageBox(QApplication::activeWindow())
            .Show(NothingOpensText(ShownNativePath(*unopened, home ? home : "")), kProductName,
                  MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

}  // namespace zentavo
