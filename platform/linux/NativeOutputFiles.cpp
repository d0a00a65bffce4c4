// Exists, size, delete and create folder on native files behind letter paths.
#include "platform/linux/NativeOutputFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Text.h"

namespace zentavo {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The stored name in folder that equals name but for case, the first in listing order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string stored = entry->d_name;
        if (stored != "." && stored != ".." && EqualsNoCase(stored, name)) {
            found = stored;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::optional<std::string> ResolveOutputPath(const DriveNamespace& drives,
                                             const std::string& letterPath) {
    if (letterPath.size() < 2 || letterPath[1] != ':') return std::nullopt;
    const DriveNamespace::Drive* drive = drives.DriveOf(letterPath[0]);
    if (!drive) return std::nullopt;

    std::string native = drive->folder;
    bool existing = true;  // the folder built so far exists, so its entries can be looked up
    std::string part;
    auto step = [&] {
        if (part.empty() || part == ".") {
            part.clear();
            return;
        }
        if (part == "..") {
            // Never above the drive's root: a letter path cannot leave its drive.
            if (native.size() > drive->folder.size()) {
                const std::size_t slash = native.find_last_of('/');
                native.resize(slash == 0 ? 1 : slash);  // "/x" goes up to "/"
            }
            existing = EntryExists(native);
            part.clear();
            return;
        }
        std::string name = part;
        if (existing && !EntryExists(Join(native, name))) {
            if (auto stored = FindIgnoringCase(native, name))
                name = *stored;
            else
                existing = false;
        }
        native = Join(native, name);
        part.clear();
    };
    for (std::size_t i = 2; i < letterPath.size(); ++i) {
        const char c = letterPath[i];
        if (c == '\\' || c == '/')
            step();
        else
            part.push_back(c);
    }
    step();
    return native;
}

bool NativeOutputFiles::Exists(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    return native && EntryExists(*native);
}

std::optional<std::uint64_t> NativeOutputFiles::FileSize(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    struct stat st {};
    if (!native || ::stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool NativeOutputFiles::RemoveFile(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    struct stat st {};
    if (!native || ::lstat(native->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(native->c_str()) == 0;
}

bool NativeOutputFiles::CreateFolder(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    return native && ::mkdir(native->c_str(), 0777) == 0;
}

}  // namespace zentavo
