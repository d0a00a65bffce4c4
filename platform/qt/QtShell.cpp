// Opening folders and files through QDesktopServices.
#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/linux/NativeOutputFiles.h"

namespace zentavo {

bool QtShell::Execute(const std::string& verb, const std::string& path) {
    if (verb != "open") return false;
    const auto native = ResolveOutputPath(drives_, path);
    if (!native) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*native)));
}

}  // namespace zentavo
