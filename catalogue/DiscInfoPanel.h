// The disc facts of the main movie: the selected title set's video and the disc's volume
// numbering and regions.
#pragma once

#include <cstdint>
#include <string>

#include "ifo/IfoRecords.h"
#include "platform/Movie.h"
#include "titles/TitleSet.h"

namespace zentavo {

namespace vars {
inline constexpr const char* kDiscSource = "_root.discSource";
}  // namespace vars

class CDiscInfoPanel {
  public:
    explicit CDiscInfoPanel(IMovieVariables& movie) : movie_(movie) {}

    // The selected title set's video texts (none selected: left as they are) and the disc's
    // volume and regions (no VMG facts: left as they are).
    void UpdateDiscInfo(const CTitleSet* selected, const VmgInfo* vmg);
    // Which disc is loaded: its label and the folder that holds it, so that a copy on a hard
    // disk is told from the disc in the drive.
    void ShowDiscSource(const std::string& label, const std::string& where);
    void ClearDiscInfo();

  private:
    IMovieVariables& movie_;
};

// "FILM  (D:)"; the place alone for a disc without a label.
std::string DiscSourceText(const std::string& label, const std::string& where);
std::string VolumeText(std::uint16_t volumeNumber, std::uint16_t volumeCount);
// Regions the disc may be played in: a clear bit i of the mask allows region i + 1.
std::string RegionText(std::uint8_t mask);

}  // namespace zentavo
