// What Ripper's window and zentavo-rip both do before a rip can start, so that the two run a
// rip from the same stored choices and into the same folder.
#pragma once

#include <string>

#include "platform/DriveNamespace.h"
#include "platform/FileSystem.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "rip/RipState.h"
#include "settings/EncodingProfile.h"

namespace zentavo {

// Fills profile from the settings store, reading the codec lists from "codecs.ini" in the
// program's native moduleFolder (ending in '/').
void LoadStartupProfile(CEncodingProfile& profile, ISettingsStore& settings, IFileSystem& files,
                        const DriveNamespace& drives, const std::string& moduleFolder);

// The output folder every run starts with, created when missing (an existing folder or a
// failure is ignored).
void StartWithDefaultOutputFolder(RipState& rip, IOutputFiles& files);

}  // namespace zentavo
