// Opening folders and files through QDesktopServices, which on Linux starts xdg-open and says
// false when it cannot.
#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/linux/NativeOutputFiles.h"

namespace zentavo {

QtShell::QtShell(const DriveNamespace& drives, std::function<void(const std::string&)> nothingOpens,
                 Opener opener)
    : drives_(drives), nothingOpens_(std::move(nothingOpens)), opener_(std::move(opener)) {
    if (!opener_)
        opener_ = [](const std::string& native) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(native)));
        };
}

bool QtShell::Execute(const std::string& verb, const std::string& path) {
    if (verb != "open") return false;
    const auto native = ResolveOutputPath(drives_, path);
    if (!native) return false;
    if (opener_(*native)) return true;
    if (nothingOpens_) nothingOpens_(drives_.ShownPath(drives_.ToLetter(*native)));
    return false;
}

}  // namespace zentavo
