// Drive discovery and the load sequence that rebuilds the title model from a disc folder.
#include "disc/DvdDisc.h"

#include <optional>

#include "base/Format.h"
#include "ifo/IfoReader.h"
#include "platform/FilePaths.h"

namespace zentavo {

bool CDvdDisc::FindDvdDrive(char letter) {
    auto qualifies = [this](char drive) {
        const std::string root = std::string(1, drive) + ":";
        const auto volume = drives_.GetVolumeInformation(root);
        // The file-system name is compared exactly: only a UDF volume is a disc.
        if (!volume || volume->fileSystemName != "UDF") return false;
        if (!files_.FindFirst(JoinPath(root, "VIDEO_TS\\*.IFO"))) return false;
        discFolder_ = JoinPath(root, "VIDEO_TS");
        return true;
    };

    if (letter != 0) return qualifies(letter);
    std::uint32_t mask = drives_.GetLogicalDrives() >> 3;
    for (char drive = 'D'; mask != 0; ++drive, mask >>= 1)
        if ((mask & 1u) && qualifies(drive)) return true;
    return false;
}

LoadOutcome CDvdDisc::LoadFolder(const std::string& path) {
    Clear();
    {
        // Reading looks at the same few folders hundreds of times; they do not change meanwhile.
        const FileScan scan(files_);

        std::string folder = path;
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        if (folder.size() == 2 && folder[1] == ':')
            discFolder_ = folder + "\\VIDEO_TS";
        else
            discFolder_ = path;

        {
            CIfoReader reader(files_, messages_);
            reader.Parse(JoinPath(discFolder_, "video_ts.ifo"), VideoAttributeField::Menus);
            vmgInfo_ = reader.MakeVmgInfo();
        }
        EnumerateTitleSets();
    }

    for (const auto& titleSet : titleSets_)
        for (const auto& entry : titleSet->video.chainEntries)
            for (const auto& angle : entry->angles)
                if (angle->totalSectors > 0) return LoadOutcome::Loaded;
    return LoadOutcome::NoUsableAngle;
}

void CDvdDisc::Clear() {
    messages_.clear();
    titleSets_.clear();
    vmgInfo_.reset();
}

void CDvdDisc::EnumerateTitleSets() {
    titleSets_.clear();
    LoadBudget budget;  // one for the whole disc
    for (int n = 1; n <= 99; ++n) {
        if (!files_.FindFirst(JoinPath(discFolder_, Format("vts_%02d_*.vob", n)))) continue;
        titleSets_.push_back(std::make_unique<CTitleSet>(files_, messages_));
        CTitleSet& titleSet = *titleSets_.back();
        titleSet.Load(discFolder_, n, budget);
        titleSet.ComputeTotals();
    }
}

}  // namespace zentavo
