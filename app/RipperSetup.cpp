// The stored profile and the default output folder, as every run of a rip starts with them.
#include "app/RipperSetup.h"

#include <QDebug>

#include "settings/CodecDefinitions.h"
#include "settings/PersistedOptions.h"

namespace zentavo {

void LoadStartupProfile(CEncodingProfile& profile, ISettingsStore& settings, IFileSystem& files,
                        const DriveNamespace& drives, const std::string& moduleFolder) {
    const std::string codecsIni = drives.ToLetter(moduleFolder + "codecs.ini");
    const CCodecDefinitions codecs = CCodecDefinitions::Load(files, codecsIni);
    // A name left out of the file's lists is said once, where the one who edited it looks.
    for (const std::string& line : codecs.Messages()) qWarning().noquote() << line.c_str();
    CPersistedOptions(settings).LoadPersistedProfile(profile, codecs);
}

void StartWithDefaultOutputFolder(RipState& rip, IOutputFiles& files) {
    rip.outputFolder = kDefaultOutputFolder;
    files.CreateFolder(rip.outputFolder);
}

}  // namespace zentavo
