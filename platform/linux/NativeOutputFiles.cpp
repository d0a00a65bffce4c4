// Exists, size, delete and create folder on native files behind letter paths.
#include "platform/linux/NativeOutputFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/NativeFolders.h"

namespace zentavo {

namespace {

bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> ResolveOutputPath(const DriveNamespace& drives,
                                             const std::string& letterPath) {
    // Read afresh every time: an output folder changes under the program between two calls.
    NativeFolders folders;
    return drives.Resolve(letterPath, NameMatch::Name, folders);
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
