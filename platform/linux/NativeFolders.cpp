// Folder listings through readdir.
#include "platform/linux/NativeFolders.h"

#include <dirent.h>

#include <utility>
#include <vector>

namespace zentavo {

namespace {

// Reads a folder's entry names, "." and ".." among them, into a sorted listing; a folder that
// cannot be opened gives null. NativeFolders::List reads afresh outside a scan and otherwise
// serves the kept listing, until the outermost EndScan drops them.
std::shared_ptr<const FolderListing> ReadFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return nullptr;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return std::make_shared<const FolderListing>(SortedListing(std::move(names)));
}

}  // namespace

std::shared_ptr<const FolderListing> NativeFolders::List(const std::string& nativeFolder) {
    if (scanDepth_ == 0) return ReadFolder(nativeFolder);
    auto it = kept_.find(nativeFolder);
    if (it == kept_.end()) it = kept_.emplace(nativeFolder, ReadFolder(nativeFolder)).first;
    return it->second;
}

void NativeFolders::EndScan() {
    // An EndScan without an open scan changes nothing, so the depth cannot fall below 0.
    if (scanDepth_ > 0 && --scanDepth_ == 0) kept_.clear();
}

}  // namespace zentavo
