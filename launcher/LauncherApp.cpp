// Start-up: the module folder from the executable, the launcher's own single-instance lock
// (named apart from Ripper's, so each runs once beside the other), then the front window.
#include "launcher/LauncherApp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "launcher/LauncherDlg.h"
#include "platform/linux/ProgramFolder.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtDialogs.h"
#include "ui/AppIcon.h"

namespace zentavo {

CLauncherApp::CLauncherApp() : productName_(kLauncherProductName) {
    // The system's bytes, not Qt's text of them: Qt cannot name a folder that is not valid
    // UTF-8, and "/" would have the launcher load /mainWin.swf and start /Ripper.
    if (const std::optional<ProgramLocation> program = CurrentProgram()) {
        moduleFolder_ = program->folder;
        appName_ = program->name;
        return;
    }
    moduleFolder_ = QCoreApplication::applicationDirPath().toStdString();
    if (moduleFolder_.empty() || moduleFolder_.back() != '/') moduleFolder_ += '/';
    appName_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

int CLauncherApp::InitInstance() {
    InstanceLock lock(productName_);
    if (!lock.TryLock()) {
        QtMessageBox(nullptr).Show(kLauncherSecondCopyText, productName_, MessageButtons::Ok,
                                   MessageIcon::Information);
        return 0;
    }
    QGuiApplication::setWindowIcon(LauncherIcon());
    // Matches the menu entry, so the desktop shows this window under its launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentavo.Kelmora"));

    LauncherDlgServices services;
    services.moduleFolder = moduleFolder_;
    services.appName = appName_;
    CLauncherDlg window(services);
    window.DoModal();
    return 0;
}

}  // namespace zentavo
