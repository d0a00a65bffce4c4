// Case-insensitive, wildcard-aware file search over native folders.
#include "platform/linux/NativeFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zentavo {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class NativeFile final : public IFile {
  public:
    explicit NativeFile(int fd) : fd_(fd) {}
    ~NativeFile() override { Close(); }
    std::uint64_t GetLength() override {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
        return static_cast<std::uint64_t>(st.st_size);
    }
    bool Seek(std::uint64_t offset) override {
        if (fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }
    std::size_t Read(void* buffer, std::size_t size) override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (fd_ >= 0 && done < size) {
            const ssize_t n = ::read(fd_, out + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

}  // namespace

std::optional<std::string> NativeFileSystem::Resolve(const std::string& pattern) const {
    return drives_.Resolve(pattern, NameMatch::Pattern, folders_);
}

std::optional<FoundFile> NativeFileSystem::FindFirst(const std::string& pattern) {
    const auto path = Resolve(pattern);
    if (!path) return std::nullopt;
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) return std::nullopt;
    const auto slash = path->find_last_of('/');
    FoundFile found;
    found.name = slash == std::string::npos ? *path : path->substr(slash + 1);
    found.isFolder = S_ISDIR(st.st_mode);
    found.size = found.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
    return found;
}

std::unique_ptr<IFile> NativeFileSystem::OpenRead(const std::string& path) {
    const auto native = Resolve(path);
    if (!native || IsFolder(*native)) return nullptr;
    return OpenNativeFile(*native);
}

std::unique_ptr<IFile> OpenNativeFile(const std::string& nativePath) {
    // Only a regular file is read. A FIFO or a device named like a disc's file would block the
    // open (or every read) for ever: the open does not wait, and what it opened is looked at
    // before anything is read.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<NativeFile>(fd);
}

}  // namespace zentavo
