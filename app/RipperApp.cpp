// Start-up: the module folder, the single-instance lock taken before any window or setting is
// touched, the settings store, and the main window.
#include "app/RipperApp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "app/RipperDlg.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtSettingsStore.h"
#include "ui/AppIcon.h"

namespace zentavo {

RipperAppPaths CurrentAppPaths() {
    RipperAppPaths paths;
    paths.moduleFolder = QCoreApplication::applicationDirPath().toStdString();
    if (paths.moduleFolder.empty() || paths.moduleFolder.back() != '/') paths.moduleFolder += '/';
    paths.appName =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    paths.codecsIniPath = paths.moduleFolder + "codecs.ini";
    return paths;
}

CRipperApp::CRipperApp() : paths_(CurrentAppPaths()) {}

int CRipperApp::InitInstance() {
    InstanceLock lock(kProductName);
    if (!lock.TryLock()) {
        QtMessageBox(nullptr).Show(kSecondCopyText, kProductName, MessageButtons::Ok,
                                   MessageIcon::Information);
        return 0;
    }
    QGuiApplication::setWindowIcon(RipperIcon());
    QtSettingsStore settings;  // "Zentavo"/"Zentavo", whatever the executable is called

    RipperDlgServices services;
    services.moduleFolder = paths_.moduleFolder;
    services.appName = paths_.appName;
    services.settings = &settings;
    services.openHelp = [this] { OpenHelpFile(); };
    CRipperDlg window(services);
    window.DoModal();
    return 0;
}

void CRipperApp::OpenHelpFile() const {
    const QString help = QString::fromStdString(paths_.moduleFolder) + "ripperhelp.chm";
    if (!QFileInfo::exists(help)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

}  // namespace zentavo
