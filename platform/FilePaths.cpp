// Letter-path joining and file sizes.
#include "platform/FilePaths.h"

namespace zentavo {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

std::uint64_t GetFileSize64(IFileSystem& files, const std::string& pattern) {
    const auto found = files.FindFirst(pattern);
    if (!found) return ~std::uint64_t{0};
    return found->size;
}

}  // namespace zentavo
