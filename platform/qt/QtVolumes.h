// The machine's mounted volumes and its drive namespace, as Qt reports them.
#pragma once

#include <memory>
#include <vector>

#include "platform/DriveNamespace.h"

namespace zentavo {

std::vector<MountedVolume> MountedVolumes();

// The namespace of this machine now: home folder, mounted volumes and ZENTAVO_DRIVES.
// extraDrives take their letters before those of ZENTAVO_DRIVES.
std::unique_ptr<DriveNamespace> MachineDriveNamespace(
    const std::vector<VirtualDrive>& extraDrives = {});

}  // namespace zentavo
