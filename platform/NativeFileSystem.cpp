// Case-insensitive, wildcard-aware file search over native folders.
#include "platform/NativeFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/Text.h"

namespace zentavo {

namespace {

// A letter path becomes a native one by a walk through the folders of its drive, which FindFirst
// and OpenRead share. Resolve splits the text after the colon into components, and ResolveFrom
// matches them one by one against sorted listings, going back when a branch leads nowhere. From
// BeginScan to the matching EndScan the listings are kept, so changes on disk in between can go
// unnoticed. Const methods fill that cache without a lock, so calls on one object must not
// overlap.
std::vector<std::string> SplitComponents(const std::string& rest) {
    std::vector<std::string> parts;
    std::string current;
    auto flush = [&] {
        // Resolved on the text alone, before any folder is looked at: "\A\..\B" gives B even when
        // there is no A. At the start there is nothing to drop, so "\..\B" also gives B.
        if (current == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!current.empty() && current != ".") {
            parts.push_back(current);
        }
        current.clear();
    };
    for (char c : rest) {
        if (c == '\\' || c == '/')
            flush();
        else
            current.push_back(c);
    }
    // The last component has no separator after it, so it is still pending here.
    flush();
    return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

using Entry = NativeFileSystem::Entry;

// Entries of a folder in name order (case folded first, stored spelling second).
std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as empty, so a search passes over it instead of
    // failing.
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back({name, AsciiLower(name)});
    }
    ::closedir(dir);
    // readdir promises no order, so sorting is what makes the first match repeatable. Of "Movie"
    // and "movie" the capital one comes first, by its byte value.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    return entries;
}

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
        // off_t is signed, so a larger offset would turn negative in the cast.
        if (fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }
    std::size_t Read(void* buffer, std::size_t size) override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        // One read may deliver less than asked, so it repeats until size bytes are there. End of
        // file and an error both end it early, and the caller sees just a short count.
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

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // "*.*" matches every name, also those without a dot, as the platform's search does.
    if (pattern == "*.*") return true;
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; its place is kept so that a later mismatch can
            // return to it.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            // Lets the last star take one more character and retries behind it. With "*ab" on
            // "aab" the star first takes nothing, fails at the second a, then takes the first a
            // and matches.
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void NativeFileSystem::EndScan() {
    // Scans nest, so only the outermost end drops the listings; an end without a begin does
    // nothing.
    if (scanDepth_ > 0 && --scanDepth_ == 0) listings_.clear();
}

NativeFileSystem::Listing NativeFileSystem::ListingOf(const std::string& folder) const {
    // Outside a scan the folder is read anew each time, so the result follows the disk.
    if (scanDepth_ == 0) return std::make_shared<const std::vector<Entry>>(ListFolder(folder));
    auto it = listings_.find(folder);
    if (it == listings_.end())
        it = listings_
                 .emplace(folder, std::make_shared<const std::vector<Entry>>(ListFolder(folder)))
                 .first;
    return it->second;
}

// Depth-first walk in name order; the first full match wins.
std::optional<std::string> NativeFileSystem::ResolveFrom(const std::string& folder,
                                                         const std::vector<std::string>& parts,
                                                         std::size_t index) const {
    if (index == parts.size()) return folder;
    const std::string& part = parts[index];
    const bool last = index + 1 == parts.size();
    const Listing entries = ListingOf(folder);
    for (const Entry& e : *entries) {
        if (!WildcardMatch(part, e.name)) continue;
        const std::string path = Join(folder, e.name);
        // Only a folder can hold the remaining components; the last one may be a file or a folder.
        if (!last && !IsFolder(path)) continue;
        // A failed branch moves on to the next entry: for "\V*\A.IFO", if V1 holds no A.IFO, V2 is
        // tried.
        if (auto found = ResolveFrom(path, parts, index + 1)) return found;
    }
    return std::nullopt;
}

std::optional<std::string> NativeFileSystem::Resolve(const std::string& pattern) const {
    if (pattern.size() < 2 || pattern[1] != ':') return std::nullopt;
    const DriveNamespace::Drive* drive = drives_.DriveOf(pattern[0]);
    if (!drive) return std::nullopt;
    const std::vector<std::string> parts = SplitComponents(pattern.substr(2));
    // "E:" and "E:\" leave no components and name the drive's own folder.
    if (parts.empty()) return IsFolder(drive->folder) ? std::optional(drive->folder) : std::nullopt;
    return ResolveFrom(drive->folder, parts, 0);
}

std::optional<FoundFile> NativeFileSystem::FindFirst(const std::string& pattern) {
    const auto path = Resolve(pattern);
    if (!path) return std::nullopt;
    struct stat st {};
    // The walk takes the last component from the listing without checking it, so a dangling link
    // or an entry deleted since ends here as not found.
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
    // The descriptor now belongs to the NativeFile, whose destructor closes it.
    return std::make_unique<NativeFile>(fd);
}

}  // namespace zentavo
