// The stored profile and the default output folder, as every run of a rip starts with them.
#include "app/RipperSetup.h"

#include "settings/CodecDefinitions.h"
#include "settings/PersistedOptions.h"

namespace zentavo {

void LoadStartupProfile(CEncodingProfile& profile, ISettingsStore& settings, IFileSystem& files,
                        const DriveNamespace& drives, const std::string& moduleFolder) {
    const std::string codecsIni = drives.ToLetter(moduleFolder + "codecs.ini");
    CPersistedOptions(settings).LoadPersistedProfile(profile,
                                                     CCodecDefinitions::Load(files, codecsIni));
}

void StartWithDefaultOutputFolder(RipState& rip, IOutputFiles& files) {
    rip.outputFolder = kDefaultOutputFolder;
    files.CreateFolder(rip.outputFolder);
}

}  // namespace zentavo
