// Ripper: converts a DVD-Video disc into one video file.
#include <QApplication>

#include "app/RipperApp.h"
#include "platform/linux/RuntimeFolder.h"
#include "ui/MovieHost.h"

int main(int argc, char** argv) {
    zentavo::UseSoftwareQuick();
    zentavo::EnsureRuntimeFolder();        // before Qt looks for it, and warns when it is unset
    QApplication application(argc, argv);  // arguments are ignored: the program takes none
    zentavo::CRipperApp ripper;
    return ripper.InitInstance();
}
