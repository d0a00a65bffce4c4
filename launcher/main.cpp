// Kelmora: the front window that starts Ripper or Burner from its own folder.
#include <QApplication>

#include "launcher/LauncherApp.h"
#include "ui/MovieHost.h"

int main(int argc, char** argv) {
    zentavo::UseSoftwareQuick();
    QApplication application(argc, argv);  // arguments are ignored: the program takes none
    zentavo::CLauncherApp launcher;
    return launcher.InitInstance();
}
