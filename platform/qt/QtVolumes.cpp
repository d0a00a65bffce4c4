// Mounted volumes from QStorageInfo rather than a hand-parsed mount table.
#include "platform/qt/QtVolumes.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>
#include <cstdlib>

namespace zentavo {

// Lists the volumes mounted at the moment of the call and builds a drive namespace from them, the
// home folder and the merged virtual drives.
std::vector<MountedVolume> MountedVolumes() {
    std::vector<MountedVolume> out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        out.push_back({v.rootPath().toStdString(), QString::fromUtf8(v.device()).toStdString(),
                       QString::fromUtf8(v.fileSystemType()).toStdString(),
                       v.name().toStdString()});
    }
    return out;
}

std::unique_ptr<DriveNamespace> MachineDriveNamespace(
    const std::vector<VirtualDrive>& extraDrives) {
    std::vector<VirtualDrive> drives = extraDrives;
    const char* setting = std::getenv("ZENTAVO_DRIVES");
    for (const VirtualDrive& d : ParseVirtualDrives(setting ? setting : "")) {
        // Compared with the growing list, so a letter repeated within ZENTAVO_DRIVES also keeps
        // its first entry: with E in extraDrives, a setting that yields E, F, F adds only the
        // first F.
        const bool taken = std::any_of(drives.begin(), drives.end(),
                                       [&](const VirtualDrive& e) { return e.letter == d.letter; });
        if (!taken) drives.push_back(d);
    }
    return std::make_unique<DriveNamespace>(QDir::homePath().toStdString(), MountedVolumes(),
                                            drives);
}

}  // namespace zentavo
