// A type Qt cannot name is application/octet-stream, whose handlers (hex editors, archive
// tools) are no viewers of the document: such a file counts as having none.
#include "platform/qt/QtDesktopFiles.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

#include "platform/linux/XdgMimeApps.h"

namespace zentavo {

bool QtDesktopFiles::HasViewerFor(const std::string& nativePath) {
    // By name alone: the question is what the desktop would do with such a file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(nativePath),
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return false;
    std::vector<std::string> names{type.name().toStdString()};
    for (const QString& alias : type.aliases()) names.push_back(alias.toStdString());
    return HasApplicationFor(names, XdgLocationsFromEnvironment());
}

bool QtDesktopFiles::Open(const std::string& nativePath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(nativePath)));
}

}  // namespace zentavo
