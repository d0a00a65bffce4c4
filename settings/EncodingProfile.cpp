// Defaults, part copies and the per-job container and save-dialog mappings of the profile.
#include "settings/EncodingProfile.h"

#include <utility>

#include "settings/ChoiceTables.h"

namespace zentavo {

// Resets and copies the profile and fits it to a container or file extension. Resetting and
// copying carry mux across the assignment that replaces everything around it; the two mapping
// functions overwrite it.
void CEncodingProfile::ResetToDefaults() {
    std::string mux = std::move(video.mux);
    *this = CEncodingProfile{};
    video.mux = std::move(mux);
}

void CEncodingProfile::CopyVideoPart(const CEncodingProfile& from) {
    std::string mux = std::move(video.mux);
    video = from.video;
    video.mux = std::move(mux);
}

std::string ContainerOutput(CEncodingProfile& profile) {
    const ContainerEntry* container = FindContainer(profile.video.videoMethod);
    if (container == nullptr) return {};
    profile.video.mux = container->muxName;
    return std::string(container->extension);
}

bool ApplyExtensionOverride(CEncodingProfile& profile, std::string_view extension) {
    const ExtensionOverride* row = FindExtensionOverride(extension);
    if (row == nullptr) return false;
    // Replaces whatever muxer ContainerOutput stored before: "wmv" sets "asf", "div3" and "mpga",
    // though videoMethod may still index another container.
    profile.video.mux = row->mux;
    profile.video.videoCodec = row->videoCodec;
    profile.audio.audioCodec = row->audioCodec;
    return true;
}

StartConverts StartConvertsValue(std::string_view text) {
    // The match is exact, so "01" or an empty text means the whole disc.
    return text == "1" ? StartConverts::ChosenTitle : StartConverts::WholeDisc;
}

}  // namespace zentavo
