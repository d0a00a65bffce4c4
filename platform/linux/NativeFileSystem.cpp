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

void NativeFileSystem::BeginScan() {
    folders_.BeginScan();
    ++scanDepth_;
}

void NativeFileSystem::EndScan() {
    folders_.EndScan();
    if (scanDepth_ > 0 && --scanDepth_ == 0) images_.clear();
}

std::optional<NativeFileSystem::InImage> NativeFileSystem::ImagePart(
    const std::string& pattern) const {
    const std::optional<LetterPathParts> parts = SplitLetterPath(pattern);
    if (!parts) return std::nullopt;
    const DriveNamespace::Drive* drive = drives_.DriveOf(parts->letter);
    if (!drive) return std::nullopt;
    // From the longest part of the path down, the first part that exists tells: a folder has
    // no image above it, a regular file is the image. A name missing from a plain folder
    // costs one more lookup, in the folder listings a scan keeps.
    const std::size_t count = parts->names.size();
    for (std::size_t k = count == 0 ? 0 : count - 1;; --k) {
        std::optional<std::string> native;
        if (k == 0) {
            native = drive->folder;
        } else {
            std::string prefix(1, parts->letter);
            prefix += ":";
            for (std::size_t i = 0; i < k; ++i) prefix += "\\" + parts->names[i];
            native = Resolve(prefix);
        }
        struct stat st {};
        if (native && ::stat(native->c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return std::nullopt;
            return InImage{*native, std::vector<std::string>(
                                        parts->names.begin() + static_cast<std::ptrdiff_t>(k),
                                        parts->names.end())};
        }
        if (k == 0) return std::nullopt;
    }
}

const CDiscImage* NativeFileSystem::ImageAt(const std::string& nativePath) {
    // Outside a scan the file may have changed since it was last read.
    if (scanDepth_ == 0) {
        images_.clear();
    } else if (const auto kept = images_.find(nativePath); kept != images_.end()) {
        return kept->second.get();
    }
    const std::unique_ptr<IFile> file = OpenNativeFile(nativePath);
    std::unique_ptr<CDiscImage> image = file ? CDiscImage::Read(*file) : nullptr;
    return images_.emplace(nativePath, std::move(image)).first->second.get();
}

std::optional<FoundFile> NativeFileSystem::FindFirst(const std::string& pattern) {
    if (const auto path = Resolve(pattern)) {
        struct stat st {};
        if (::stat(path->c_str(), &st) != 0) return std::nullopt;
        const auto slash = path->find_last_of('/');
        FoundFile found;
        found.name = slash == std::string::npos ? *path : path->substr(slash + 1);
        found.isFolder = S_ISDIR(st.st_mode);
        found.size = found.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
        return found;
    }
    const std::optional<InImage> inImage = ImagePart(pattern);
    if (!inImage) return std::nullopt;
    const CDiscImage* image = ImageAt(inImage->image);
    if (!image) return std::nullopt;
    std::optional<FoundFile> found = image->FindFirst(inImage->names);
    // The image's root is named after the image.
    if (found && inImage->names.empty())
        found->name = inImage->image.substr(inImage->image.find_last_of('/') + 1);
    return found;
}

std::unique_ptr<IFile> NativeFileSystem::OpenRead(const std::string& path) {
    if (const auto native = Resolve(path)) {
        if (IsFolder(*native)) return nullptr;
        return OpenNativeFile(*native);
    }
    const std::optional<InImage> inImage = ImagePart(path);
    if (!inImage) return nullptr;
    const CDiscImage* image = ImageAt(inImage->image);
    if (!image) return nullptr;
    return image->OpenRead(inImage->names, OpenNativeFile(inImage->image));
}

std::optional<std::string> ImageHolding(const std::string& nativePath) {
    std::string path = nativePath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    for (bool first = true; !path.empty(); first = false) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (first || !S_ISREG(st.st_mode)) return std::nullopt;
            return path;
        }
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos || slash == 0) return std::nullopt;
        path.resize(slash);
    }
    return std::nullopt;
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
