// Output files held in memory.
#include "tests/support/FakeRipServices.h"

#include <algorithm>

namespace zentavo::test {

// Keeps output files as map entries: files holds the sizes and decides whether a file exists,
// while contents holds bytes just for files that were added with them. Removing and renaming
// update both maps, and ReadBytes supplies zeros where contents has no entry. A folder exists when
// it is listed in folders or when some file path starts with its path and a backslash, which keeps
// D:\RIP from matching D:\RIPS\a.vob.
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
    contents.erase(path);
    removed.push_back(path);
    return true;
}

bool FakeOutputFiles::CreateFolder(const std::string& path) {
    // Exists covers files and implied folders as well, so neither can be created again as a
    // folder.
    if (Exists(path)) return false;
    folders.push_back(path);
    return true;
}

bool FakeOutputFiles::RenameFile(const std::string& from, const std::string& to, bool replace) {
    const auto source = files.find(from);
    if (source == files.end()) return false;
    if (std::find(failRenameTo.begin(), failRenameTo.end(), to) != failRenameTo.end()) return false;
    if (!replace && Exists(to)) return false;
    // Read before the erase, which invalidates source. The refusals above come before any change,
    // so a failed rename leaves both names as they were.
    const std::uint64_t size = source->second;
    files.erase(source);
    files[to] = size;
    const auto bytes = contents.find(from);
    if (bytes != contents.end()) {
        contents[to] = std::move(bytes->second);
        contents.erase(from);
    } else {
        // Bytes of a replaced file must go, or ReadBytes would serve them under the new size.
        contents.erase(to);
    }
    renamed.push_back(from + " -> " + to);
    return true;
}

std::optional<std::vector<std::uint8_t>> FakeOutputFiles::ReadBytes(const std::string& path,
                                                                    std::uint64_t offset,
                                                                    std::size_t count) {
    const auto file = files.find(path);
    if (file == files.end()) return std::nullopt;
    // Reading at or past the end gives an empty result, unlike a missing file, which gives
    // nullopt.
    if (offset >= file->second) return std::vector<std::uint8_t>{};
    // Cut off at the end of the file: offset 8 and count 4 in a file of 10 bytes give 2 bytes.
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, file->second - offset));
    const auto bytes = contents.find(path);
    if (bytes == contents.end()) return std::vector<std::uint8_t>(n, 0);
    const auto begin = bytes->second.begin() + static_cast<std::ptrdiff_t>(offset);
    return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(n));
}

}  // namespace zentavo::test
