// Sending the disc facts to the main movie.
#include "catalogue/DiscInfoPanel.h"

#include "base/Format.h"

namespace zentavo {

namespace {
// Turns the facts about the disc into short texts and writes them to the main movie's variables by
// name. The first seven names pair by position with the texts UpdateDiscInfo gathers, so both
// lists must keep the same order. ClearDiscInfo runs over the whole table, which is why it also
// names the volume, region and source variables.
const char* const kVariables[] = {
    "_root.compression", "_root.tvsys", "_root.aspect", "_root.scan",   "_root.sourceRes",
    "_root.letter",      "_root.mode",  "_root.volume", "_root.region", vars::kDiscSource,
};
}  // namespace

std::string DiscSourceText(const std::string& label, const std::string& where) {
    if (label.empty()) return where;
    if (where.empty()) return label;
    return label + "  (" + where + ")";
}

void CDiscInfoPanel::ShowDiscSource(const std::string& label, const std::string& where) {
    movie_.SetVariable(vars::kDiscSource, DiscSourceText(label, where));
}

std::string VolumeText(std::uint16_t volumeNumber, std::uint16_t volumeCount) {
    return Format("%u/%u", unsigned{volumeNumber}, unsigned{volumeCount});
}

std::string RegionText(std::uint8_t mask) {
    std::string text;
    // A set bit bars its region: mask 0xFC leaves bits 0 and 1 clear and gives "1-2", while 0xFF
    // gives an empty text.
    for (int i = 0; i < 8; ++i) {
        if (mask & (1u << i)) continue;
        if (!text.empty()) text += '-';
        text += static_cast<char>('1' + i);
    }
    return text;
}

void CDiscInfoPanel::UpdateDiscInfo(const CTitleSet* selected, const VmgInfo* vmg) {
    if (selected) {
        const CVideoStream& v = selected->video;
        const std::string* texts[] = {&v.compression, &v.tvSystem,  &v.aspectRatio, &v.panScan,
                                      &v.resolution,  &v.letterbox, &v.source};
        // Index 7 onwards belongs to the disc, not the title set, and is written elsewhere.
        for (int i = 0; i < 7; ++i) movie_.SetVariable(kVariables[i], *texts[i]);
    }
    if (vmg) {
        movie_.SetVariable("_root.volume", VolumeText(vmg->volumeNumber, vmg->volumeCount));
        movie_.SetVariable("_root.region", RegionText(vmg->regionMask));
    }
}

void CDiscInfoPanel::ClearDiscInfo() {
    for (const char* name : kVariables) movie_.SetVariable(name, "");
}

}  // namespace zentavo
