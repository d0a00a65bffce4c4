// The disc model: which drive holds a DVD-Video disc, its VIDEO_TS folder, and everything
// loaded from that folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ifo/Cell.h"
#include "ifo/IfoReader.h"
#include "platform/Drives.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "titles/TitleSet.h"

namespace zentavo {

class CCatalogue;

class CDvdDisc {
  public:
    // appName is the caption of the load's message boxes.
    CDvdDisc(IFileSystem& files, IDrives& drives, IMessageBox& messageBox, CCatalogue& catalogue,
             std::string appName);
    CDvdDisc(const CDvdDisc&) = delete;
    CDvdDisc& operator=(const CDvdDisc&) = delete;

    // letter 0 scans D: upward; any other letter tests that drive alone.
    bool FindDvdDrive(char letter);
    bool LoadDisc(char letter, bool quiet);
    void LoadFolder(const std::string& path);
    void Clear();
    void EnumerateTitleSets();

    std::string GetDiscFolder() const { return discFolder_; }
    const VmgInfo* GetVmgInfo() const { return vmgInfo_.get(); }
    const std::vector<std::unique_ptr<CTitleSet>>& TitleSets() const { return titleSets_; }
    const MessageList& Messages() const { return messages_; }

    // The catalogue's selections: references into the title model, or null.
    CTitleSet* selectedTitleSet = nullptr;
    CAngle* selectedAngle = nullptr;

  private:
    IFileSystem& files_;
    IDrives& drives_;
    IMessageBox& messageBox_;
    CCatalogue& catalogue_;
    std::string appName_;

    std::string discFolder_;
    std::unique_ptr<VmgInfo> vmgInfo_;
    std::vector<std::unique_ptr<CTitleSet>> titleSets_;
    MessageList messages_;
};

}  // namespace zentavo
