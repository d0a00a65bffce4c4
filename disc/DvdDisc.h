// The disc model: which drive holds a DVD-Video disc, its VIDEO_TS folder, and everything
// loaded from that folder. It knows no view: the catalogue shows what it holds.
#pragma once

#include <memory>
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

class CDvdDisc {
  public:
    CDvdDisc(IFileSystem& files, IDrives& drives) : files_(files), drives_(drives) {}
    CDvdDisc(const CDvdDisc&) = delete;
    CDvdDisc& operator=(const CDvdDisc&) = delete;

    // letter 0 scans D: upward; any other letter tests that drive alone. A drive that
    // qualifies becomes the disc folder.
    bool FindDvdDrive(char letter);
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
    std::unique_ptr<VmgInfo> vmgInfo_;
    std::vector<std::unique_ptr<CTitleSet>> titleSets_;
    MessageList messages_;
};

}  // namespace zentavo
