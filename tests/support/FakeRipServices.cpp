// Output files held in memory.
#include "tests/support/FakeRipServices.h"

#include <algorithm>

namespace zentavo::test {

bool FakeOutputFiles::Exists(const std::string& path) {
    if (files.count(path) != 0) return true;
    if (std::find(folders.begin(), folders.end(), path) != folders.end()) return true;
    const std::string prefix = path + "\\";
    return std::any_of(files.begin(), files.end(), [&](const auto& file) {
        return file.first.compare(0, prefix.size(), prefix) == 0;
    });
}

std::optional<std::uint64_t> FakeOutputFiles::FileSize(const std::string& path) {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool FakeOutputFiles::RemoveFile(const std::string& path) {
    if (files.erase(path) == 0) return false;
    removed.push_back(path);
    return true;
}

bool FakeOutputFiles::CreateFolder(const std::string& path) {
    if (Exists(path)) return false;
    folders.push_back(path);
    return true;
}

}  // namespace zentavo::test
