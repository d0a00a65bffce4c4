// Drive discovery and the load sequence that rebuilds the title model from a disc folder.
#include "disc/DvdDisc.h"

#include <optional>

#include "base/Format.h"
#include "base/Text.h"
#include "ifo/IfoReader.h"
#include "platform/FilePaths.h"

namespace zentavo {

namespace {

bool HoldsIfoFiles(IFileSystem& files, const std::string& folder) {
    return files.FindFirst(JoinPath(folder, "*.IFO")).has_value();
}

bool IsDriveRoot(const std::string& folder) {
    return (folder.size() == 2 || (folder.size() == 3 && folder[2] == '\\')) && folder[1] == ':';
}

std::string WithoutTrailingBackslash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace

DiscPlace CDvdDisc::PlaceOfChosen(const std::string& chosen) {
    const std::string folder = WithoutTrailingBackslash(chosen);
    DiscPlace place{folder.empty() ? '\0' : folder[0], ""};
    // A drive's root is the drive itself: its disc is found the way every drive's is.
    if (folder.empty() || IsDriveRoot(folder)) return place;
    const bool holdsIfoFiles = HoldsIfoFiles(files_, folder);
    if (const std::string videoTs = JoinPath(folder, "VIDEO_TS");
        !holdsIfoFiles && HoldsIfoFiles(files_, videoTs)) {
        place.folder = videoTs;
        return place;
    }
    // A file that is no disc image stands for nothing but itself: a folder without a disc.
    const auto isFile = [&] {
        const auto found = files_.FindFirst(folder);
        return found && !found->isFolder;
    };
    if (holdsIfoFiles || isFile()) place.folder = folder;
    return place;
}

std::string DiscRoot(const std::string& discFolder) {
    std::string folder = WithoutTrailingBackslash(discFolder);
    const std::size_t backslash = folder.rfind('\\');
    if (backslash == std::string::npos) return folder;
    if (!EqualsNoCase(folder.substr(backslash + 1), "VIDEO_TS")) return folder;
    return folder.substr(0, backslash);
}

bool CDvdDisc::FindDisc(const DiscPlace& place) {
    if (place.folder.empty()) return FindDvdDrive(place.letter);
    if (!HoldsIfoFiles(files_, place.folder)) return false;
    discFolder_ = place.folder;
    place_ = place;
    return true;
}

std::string CDvdDisc::Label() {
    if (discFolder_.empty()) return "";
    const std::string root = DiscRoot(discFolder_);
    if (!IsDriveRoot(root)) {
        const std::size_t backslash = root.rfind('\\');
        return DiscNameOf(backslash == std::string::npos ? root : root.substr(backslash + 1));
    }
    const auto volume = drives_.GetVolumeInformation(root.substr(0, 2));
    return volume ? volume->label : "";
}

bool CDvdDisc::FindDvdDrive(char letter) {
    auto qualifies = [this](char drive) {
        const std::string root = std::string(1, drive) + ":";
        const auto volume = drives_.GetVolumeInformation(root);
        // The file-system name is compared exactly: only a UDF volume is a disc.
        if (!volume || volume->fileSystemName != "UDF") return false;
        if (!files_.FindFirst(JoinPath(root, "VIDEO_TS\\*.IFO"))) return false;
        discFolder_ = JoinPath(root, "VIDEO_TS");
        place_ = DiscPlace{drive, ""};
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
        // A folder loaded that is not where the last search found the disc is where the disc
        // is looked for from now on.
        const bool drivesDisc = place_.folder.empty() && place_.letter != 0 &&
                                discFolder_ == std::string(1, place_.letter) + ":\\VIDEO_TS";
        if (!drivesDisc && discFolder_ != place_.folder)
            place_ = DiscPlace{discFolder_.empty() ? '\0' : discFolder_[0], discFolder_};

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
