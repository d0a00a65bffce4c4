// Exists, size, delete and create folder on native files behind letter paths.
#include "platform/linux/NativeOutputFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/NativeFolders.h"

namespace zentavo {

namespace {

// Carries out file operations on letter paths: each method resolves its path anew through
// ResolveOutputPath, gives up with false or nothing when no native path results, and then works on
// that path with system calls. No file stays open between calls. This check uses lstat, so a
// symbolic link whose target is gone still counts as an existing entry.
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
    // Unlike Exists, this follows links: a link to a film gives the film's size, a dangling link
    // or a folder gives nothing.
    if (!native || ::stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool NativeOutputFiles::RemoveFile(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder passes, and unlink then removes the
    // link and leaves the folder alone.
    if (!native || ::lstat(native->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(native->c_str()) == 0;
}

bool NativeOutputFiles::CreateFolder(const std::string& path) {
    const auto native = ResolveOutputPath(drives_, path);
    // Makes one level only: a missing parent or a name already taken gives false.
    return native && ::mkdir(native->c_str(), 0777) == 0;
}

bool NativeOutputFiles::RenameFile(const std::string& from, const std::string& to, bool replace) {
    const auto source = ResolveOutputPath(drives_, from);
    const auto target = ResolveOutputPath(drives_, to);
    struct stat st {};
    if (!source || !target || ::lstat(source->c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (replace) return ::rename(source->c_str(), target->c_str()) == 0;
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error is final: EEXIST, for one, means the target name is taken. Only a refused
    // flag or call leads to the link below.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: a hard link fails on an existing name just as
    // surely, where links are to be had.
    if (::link(source->c_str(), target->c_str()) != 0) return false;
    // The file has both names until here, so its data is never without one.
    return ::unlink(source->c_str()) == 0;
}

std::optional<std::vector<std::uint8_t>> NativeOutputFiles::ReadBytes(const std::string& path,
                                                                      std::uint64_t offset,
                                                                      std::size_t count) {
    const auto native = ResolveOutputPath(drives_, path);
    if (!native) return std::nullopt;
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    // pread may deliver less than asked, so the loop goes on from got until count is reached or
    // the file ends.
    while (got < count) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Asking for 2048 bytes at offset 4000 of a 5000-byte file returns 1000; an offset at or past
    // the end returns an empty vector, not nothing.
    bytes.resize(got);
    return bytes;
}

}  // namespace zentavo
