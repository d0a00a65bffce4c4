// Kelmora: the front window that starts Ripper or Burner from its own folder.
#include <QApplication>

#include "launcher/LauncherApp.h"
#include "platform/linux/RuntimeFolder.h"
#include "ui/MovieHost.h"

int main(int argc, char** argv) {
    zentavo::UseSoftwareQuick();
    zentavo::EnsureRuntimeFolder();        // before Qt looks for it, and warns when it is unset
    QApplication application(argc, argv);  // arguments are ignored: the program takes none
    zentavo::CLauncherApp launcher;
    return launcher.InitInstance();
}
