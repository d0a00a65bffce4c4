// The disc model: which drive holds a DVD-Video disc, its VIDEO_TS folder, and everything
// loaded from that folder. It knows no view: the catalogue shows what it holds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "ifo/IfoRecords.h"
#include "platform/Drives.h"
#include "platform/FileSystem.h"
#include "titles/TitleSet.h"

namespace zentavo {

// What a load found in the folder.
enum class LoadOutcome {
    Loaded,
    // No angle holds a sector (no title set at all included): nothing to show or convert.
    NoUsableAngle,
};

// Where a disc is looked for: a drive (letter, 0 for every drive from D: up), or a disc folder
// the user picked on any drive, a copy on a hard disk included.
struct DiscPlace {
    char letter = 0;
    std::string folder;  // the disc's VIDEO_TS folder as a letter path; empty: the drive's root
    bool operator==(const DiscPlace&) const = default;
};

// The folder that holds the disc's VIDEO_TS folder ("D:" for "D:\VIDEO_TS", "E:\Copies\FILM"
// for "E:\Copies\FILM\VIDEO_TS"); a disc folder of another name is its own root.
std::string DiscRoot(const std::string& discFolder);

class CDvdDisc {
  public:
    CDvdDisc(IFileSystem& files, IDrives& drives) : files_(files), drives_(drives) {}
    CDvdDisc(const CDvdDisc&) = delete;
    // The drive letters the disc is read through.
    const IDrives& Drives() const { return drives_; }
    CDvdDisc& operator=(const CDvdDisc&) = delete;

    // letter 0 scans D: upward; any other letter tests that drive alone. A drive that
    // qualifies becomes the disc folder.
    bool FindDvdDrive(char letter);
    // A drive place searches as FindDvdDrive does; a folder place qualifies while the folder
    // holds IFO files, whatever the file system under it. The place found is kept.
    bool FindDisc(const DiscPlace& place);
    // The place a folder the user picked stands for: the folder itself when it holds IFO files,
    // else its VIDEO_TS folder when that does (a disc image is such a folder); a file that is
    // neither, itself; else (a drive's root included) its whole drive.
    DiscPlace PlaceOfChosen(const std::string& chosen);
    // Where the disc folder was last found.
    const DiscPlace& Place() const { return place_; }
    // The disc's name for the user: the volume label of a drive's disc, the name of the folder
    // that holds a copied disc's VIDEO_TS folder.
    std::string Label();
    // Clears the model and loads the folder: the VMG facts, then every title set.
    LoadOutcome LoadFolder(const std::string& path);
    void Clear();
    void EnumerateTitleSets();

    std::string GetDiscFolder() const { return discFolder_; }
    const VmgInfo* GetVmgInfo() const { return vmgInfo_.get(); }
    const std::vector<std::unique_ptr<CTitleSet>>& TitleSets() const { return titleSets_; }
    const MessageList& Messages() const { return messages_; }

  private:
    IFileSystem& files_;
    IDrives& drives_;

    std::string discFolder_;
    DiscPlace place_;
    std::unique_ptr<VmgInfo> vmgInfo_;
    std::vector<std::unique_ptr<CTitleSet>> titleSets_;
    MessageList messages_;
};

}  // namespace zentavo
