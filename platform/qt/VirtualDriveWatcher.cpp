// The folders of virtual drives, watched with inotify through QFileSystemWatcher.
#include "platform/qt/VirtualDriveWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>
#include <utility>

namespace zentavo {

namespace {

// A drive's folder, or the disc image that plays it.
bool FolderPresent(const VirtualDrive& drive) {
    const QFileInfo info(QString::fromStdString(drive.folder));
    return info.isDir() || info.isFile();
}

}  // namespace

struct VirtualDriveWatcher::Impl {
    Handlers handlers;
    std::vector<VirtualDrive> drives;
    std::vector<bool> present;
    QFileSystemWatcher watcher;
};

VirtualDriveWatcher::VirtualDriveWatcher(Handlers handlers, std::vector<VirtualDrive> drives)
    : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.handlers = std::move(handlers);
    d.drives = std::move(drives);
    for (const VirtualDrive& drive : d.drives) {
        d.present.push_back(FolderPresent(drive));
        const QString parent =
            QFileInfo(QDir::cleanPath(QString::fromStdString(drive.folder))).absolutePath();
        // A parent that cannot be watched (gone, unreadable) gives no notices for that drive;
        // the drive itself still works.
        if (!d.watcher.directories().contains(parent)) d.watcher.addPath(parent);
    }
    QObject::connect(&d.watcher, &QFileSystemWatcher::directoryChanged, &d.watcher,
                     [this](const QString&) { Recheck(); });
}

VirtualDriveWatcher::~VirtualDriveWatcher() = default;

void VirtualDriveWatcher::Recheck() {
    Impl& d = *impl_;
    std::vector<bool> now;
    for (const VirtualDrive& drive : d.drives) now.push_back(FolderPresent(drive));
    const std::vector<bool> before = std::exchange(d.present, now);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (before[i] && !now[i] && d.handlers.removal) d.handlers.removal(d.drives[i].letter);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!before[i] && now[i] && d.handlers.arrival) d.handlers.arrival(d.drives[i].letter);
}

}  // namespace zentavo
