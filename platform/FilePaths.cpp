// Letter-path joining and file sizes.
#include "platform/FilePaths.h"

#include "base/Text.h"

namespace zentavo {

// Small helpers that work on path text, except for the size query, which asks the file services
// for a pattern's first match.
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

std::string DiscNameOf(const std::string& name) {
    constexpr std::size_t kExtension = 4;
    // The length test leaves a bare ".iso" as it is; "Film.ISO" gives "Film".
    if (name.size() > kExtension && EqualsNoCase(name.substr(name.size() - kExtension), ".iso"))
        return name.substr(0, name.size() - kExtension);
    return name;
}

}  // namespace zentavo
