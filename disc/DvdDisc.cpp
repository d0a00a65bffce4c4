// Drive discovery and the load sequence that rebuilds the title model from a disc folder.
#include "disc/DvdDisc.h"

#include <optional>

#include "disc/DiscPaths.h"
#include "titles/Catalogue.h"

namespace zentavo {

namespace {

constexpr const char* kDiscNotFound =
    "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from load "
    "button.";

}  // namespace

CDvdDisc::CDvdDisc(IFileSystem& files, IDrives& drives, IMessageBox& messageBox,
                   CCatalogue& catalogue, std::string appName)
    : files_(files),
      drives_(drives),
      messageBox_(messageBox),
      catalogue_(catalogue),
      appName_(std::move(appName)) {}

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

bool CDvdDisc::LoadDisc(char letter, bool quiet) {
    for (;;) {
        if (FindDvdDrive(letter)) {
            LoadFolder(std::string(discFolder_));
            return true;
        }
        if (quiet) return false;
        if (messageBox_.Show(kDiscNotFound, appName_, MessageButtons::RetryCancel,
                             MessageIcon::Stop) != MessageAnswer::Retry)
            return false;
    }
}

void CDvdDisc::LoadFolder(const std::string& path) {
    Clear();
    // Reading looks at the same few folders hundreds of times; they do not change meanwhile.
    std::optional<FileScan> scan(std::in_place, files_);

    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (folder.size() == 2 && folder[1] == ':')
        discFolder_ = folder + "\\VIDEO_TS";
    else
        discFolder_ = path;

    {
        CTitleSet vmg(files_, messages_);  // its video texts are not kept
        CIfoReader reader(files_, messages_);
        reader.Parse(JoinPath(discFolder_, "video_ts.ifo"), vmg, VideoAttributeField::Menus);
        vmgInfo_ = reader.MakeVmgInfo();
    }

    EnumerateTitleSets();
    scan.reset();

    if (!catalogue_.FillTitleTree(*this)) {
        catalogue_.OnSelectionChanged(*this);
        messageBox_.Show("Invalid directory !", appName_, MessageButtons::Ok, MessageIcon::Stop);
    }
}

void CDvdDisc::Clear() {
    messages_.clear();
    selectedTitleSet = nullptr;
    selectedAngle = nullptr;
    titleSets_.clear();
    vmgInfo_.reset();
}

void CDvdDisc::EnumerateTitleSets() {
    selectedTitleSet = nullptr;
    selectedAngle = nullptr;
    titleSets_.clear();
    for (int n = 1; n <= 99; ++n) {
        if (!files_.FindFirst(JoinPath(discFolder_, Format("vts_%02d_*.vob", n)))) continue;
        titleSets_.push_back(std::make_unique<CTitleSet>(files_, messages_));
        CTitleSet& titleSet = *titleSets_.back();
        titleSet.Load(discFolder_, n);
        titleSet.ComputeTotals();
    }
}

}  // namespace zentavo
