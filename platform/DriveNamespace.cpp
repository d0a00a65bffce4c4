// Letter assignment, letter/native path translation and the one resolver of letter paths.
#include "platform/DriveNamespace.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/Text.h"
#include "platform/FilePaths.h"

namespace zentavo {

namespace {

// Keeps a table that gives native folders drive letters, and translates paths both ways over it.
// The constructor fills drives_, indexed by letter minus 'A', in the order home, root, virtual
// folders, UDF volumes, so discs get only the slots still free; the other methods just read it.
// SplitLetterPath first takes a letter path apart into names. ToNative then joins them as written,
// while Resolve looks them up in sorted folder listings through FindPattern or LookUpNames.
// ToLetter goes the other way, through the longest root that holds the path.
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string TrimSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string BaseName(const std::string& path) {
    const std::string trimmed = TrimSlashes(path);
    const auto slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// The entries of listing whose case-folded name is folded, in lookup order.
std::pair<FolderListing::const_iterator, FolderListing::const_iterator> SameFolded(
    const FolderListing& listing, const std::string& folded) {
    // A binary search by folded name alone, so the listing must be in the order SortedListing
    // gives; the key's empty name is never compared.
    return std::equal_range(
        listing.begin(), listing.end(), FolderEntry{{}, folded},
        [](const FolderEntry& a, const FolderEntry& b) { return a.folded < b.folded; });
}

// Depth-first search in lookup order; the first full match wins.
std::optional<std::string> FindPattern(const std::string& folder,
                                       const std::vector<std::string>& names, std::size_t index,
                                       IFolderLister& folders) {
    // With all names used up, folder is the match. An empty name list returns the start folder
    // unchecked, which is why Resolve lists the root itself first.
    if (index == names.size()) return folder;
    const std::shared_ptr<const FolderListing> listing = folders.List(folder);
    // A file or an unreadable folder in mid-path ends only this branch, and the caller goes on
    // with the next entry. For "V*\x.ifo" with folders Va and Vb, where only Vb holds x.ifo, Va
    // fails and Vb/x.ifo is returned.
    if (!listing) return std::nullopt;
    const std::string& pattern = names[index];
    auto below = [&](const FolderEntry& entry) {
        return FindPattern(JoinNative(folder, entry.name), names, index + 1, folders);
    };
    if (!HasWildcard(pattern)) {
        // A plain name: its spellings sit side by side in the listing, so a disc load that
        // asks for the same folder hundreds of times does not walk it every time.
        const auto [first, last] = SameFolded(*listing, AsciiLower(pattern));
        for (auto it = first; it != last; ++it)
            if (auto found = below(*it)) return found;
        return std::nullopt;
    }
    for (const FolderEntry& entry : *listing)
        if (WildcardMatch(pattern, entry.name))
            if (auto found = below(entry)) return found;
    return std::nullopt;
}

std::string LookUpNames(const std::string& root, const std::vector<std::string>& names,
                        IFolderLister& folders) {
    std::string native = root;
    bool stored = true;  // native exists so far, so its entries can be looked up
    for (const std::string& name : names) {
        std::string spelling = name;
        if (stored) {
            // Cleared before the lookup, so an unreadable folder and a missing name both stop
            // further listings; only a hit sets it again.
            stored = false;
            if (const std::shared_ptr<const FolderListing> listing = folders.List(native)) {
                const auto [first, last] = SameFolded(*listing, AsciiLower(name));
                const auto exact = std::find_if(
                    first, last, [&name](const FolderEntry& entry) { return entry.name == name; });
                if (first != last) {
                    stored = true;
                    // With "Film" and "film" both stored, "film" keeps its own spelling, while
                    // "FILM" becomes "Film", the first in lookup order.
                    if (exact == last) spelling = first->name;
                }
            }
        }
        native = JoinNative(native, spelling);
    }
    return native;
}

// True when path is root itself or lies below it.
bool IsUnder(const std::string& path, const std::string& root) {
    // The root needs its own case: the boundary test below would look for a second slash at
    // path[1].
    if (root == "/") return !path.empty() && path[0] == '/';
    if (path.compare(0, root.size(), root) != 0) return false;
    // The prefix must end at a slash or at the end of the path, so "/media/cd2" does not count as
    // lying under "/media/cd".
    return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

std::vector<VirtualDrive> ParseVirtualDrives(const std::string& setting) {
    std::vector<VirtualDrive> out;
    std::size_t start = 0;
    // The last entry needs no ';' after it: end becomes the size, start moves one past it and the
    // loop stops.
    while (start <= setting.size()) {
        std::size_t end = setting.find(';', start);
        if (end == std::string::npos) end = setting.size();
        const std::string entry = setting.substr(start, end - start);
        start = end + 1;
        if (entry.size() < 3 || entry[1] != '=' || !IsLetter(entry[0])) continue;
        const char letter = AsciiUpper(entry[0]);
        // The letter is already in upper case here, so "c=/x" is refused just like "C=/x".
        if (letter <= 'C' || letter == 'Z') continue;
        const std::string folder = TrimSlashes(entry.substr(2));
        if (folder.empty() || folder[0] != '/') continue;
        if (std::any_of(out.begin(), out.end(),
                        [letter](const VirtualDrive& d) { return d.letter == letter; }))
            continue;
        out.push_back({letter, folder});
    }
    return out;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // "*.*" matches every name, also those without a dot, as the platform's search does.
    if (pattern == "*.*") return true;
    // starP is the latest '*' passed and starN the place in the name where the text it covers
    // ends. Going back to the latest star is enough, so one pair replaces recursion.
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the star covers one more character and matching resumes right after
            // it. "*ab" on "aab": 'b' fails against the second 'a', n returns to 1, and "ab" then
            // fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string JoinNative(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::optional<LetterPathParts> SplitLetterPath(const std::string& letterPath) {
    if (letterPath.size() < 2 || letterPath[1] != ':' || !IsLetter(letterPath[0]))
        return std::nullopt;
    if (letterPath.find('\0') != std::string::npos) return std::nullopt;
    LetterPathParts path;
    path.letter = letterPath[0];
    std::string name;
    // Ends one name. Doubled separators give an empty name, which is dropped, so "D:\a\\b\..\c"
    // becomes the names a and c.
    auto flush = [&] {
        if (name == "..") {
            if (!path.names.empty()) path.names.pop_back();
        } else if (!name.empty() && name != ".") {
            path.names.push_back(name);
        }
        name.clear();
    };
    // Starting right after the colon makes "D:x" and "D:\x" the same path, and leaves "D:" without
    // names, which means the drive's root.
    for (std::size_t i = 2; i < letterPath.size(); ++i) {
        if (IsSeparator(letterPath[i]))
            flush();
        else
            name.push_back(letterPath[i]);
    }
    // The last name has no separator behind it to end it.
    flush();
    return path;
}

FolderListing SortedListing(std::vector<std::string> names) {
    FolderListing listing;
    listing.reserve(names.size());
    for (std::string& name : names) {
        if (name == "." || name == "..") continue;
        std::string folded = AsciiLower(name);
        listing.push_back({std::move(name), std::move(folded)});
    }
    // SameFolded relies on the folded order; the spelling as second key makes the first match
    // independent of the order in which the names arrived.
    std::sort(listing.begin(), listing.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    return listing;
}

DriveNamespace::DriveNamespace(const std::string& home, const std::vector<MountedVolume>& volumes,
                               const std::vector<VirtualDrive>& virtualDrives) {
    auto volumeOf = [&](const std::string& folder) {
        VolumeInformation info;
        if (const MountedVolume* v = VolumeHolding(folder, volumes)) {
            info.fileSystemName = AsciiUpper(v->fileSystemType);
            info.label = v->label;
        }
        return info;
    };

    if (!home.empty()) {
        Drive& c = drives_['C' - 'A'];
        c.kind = Kind::Home;
        c.folder = TrimSlashes(home);
        c.volume = volumeOf(c.folder);
    }
    Drive& z = drives_['Z' - 'A'];
    z.kind = Kind::Root;
    z.folder = "/";
    z.volume = volumeOf("/");

    for (const VirtualDrive& v : virtualDrives) {
        Drive& d = drives_[static_cast<std::size_t>(v.letter - 'A')];
        d.kind = Kind::Virtual;
        d.folder = v.folder;
        // A virtual drive reports UDF whatever file system its folder is on, and takes its label
        // from the folder's name: "/copies/Film.iso" is labelled "Film".
        d.volume = VolumeInformation{"UDF", DiscNameOf(BaseName(v.folder))};
    }

    std::vector<const MountedVolume*> udf;
    for (const MountedVolume& v : volumes)
        if (AsciiUpper(v.fileSystemType) == "UDF") udf.push_back(&v);
    // Sorted by mount point, so the letters do not depend on the order of the volume list.
    std::sort(udf.begin(), udf.end(),
              [](const MountedVolume* a, const MountedVolume* b) { return a->root < b->root; });
    // Slots taken by virtual drives are passed over: with D: virtual, two discs become E: and F:.
    std::size_t next = 'D' - 'A';
    std::vector<std::string> lettered;  // devices that have their letter
    for (const MountedVolume* v : udf) {
        // A disc bound to a second point (desktops and containers do) is still one drive: a
        // letter of its own would move the letters of the discs after it.
        if (!v->device.empty() &&
            std::find(lettered.begin(), lettered.end(), v->device) != lettered.end())
            continue;
        lettered.push_back(v->device);
        while (next < 'Z' - 'A' && drives_[next].kind != Kind::None) ++next;
        // Z: belongs to the root, so discs left over once Y: is taken get no letter.
        if (next >= 'Z' - 'A') break;
        Drive& d = drives_[next];
        d.kind = Kind::Udf;
        d.folder = TrimSlashes(v->root);
        d.device = v->device;
        d.volume = VolumeInformation{"UDF", v->label};
    }
}

const MountedVolume* DriveNamespace::VolumeHolding(
    const std::string& nativePath, const std::vector<MountedVolume>& volumes) const {
    const MountedVolume* best = nullptr;
    for (const MountedVolume& v : volumes) {
        const std::string root = TrimSlashes(v.root);
        if (!IsUnder(nativePath, root)) continue;
        // The deepest mount point holding the path wins, and among equal ones the later in the
        // list.
        if (!best || root.size() >= TrimSlashes(best->root).size()) best = &v;
    }
    return best;
}

std::uint32_t DriveNamespace::GetLogicalDrives() {
    // Drives C:, D: and Z: give bits 2, 3 and 25, which is 0x200000C.
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].kind != Kind::None) mask |= 1u << i;
    return mask;
}

// The pointer leads into drives_, so it must not outlive this object.
const DriveNamespace::Drive* DriveNamespace::DriveOf(char letter) const {
    if (!IsLetter(letter)) return nullptr;
    const Drive& d = drives_[static_cast<std::size_t>(AsciiUpper(letter) - 'A')];
    return d.kind == Kind::None ? nullptr : &d;
}

std::optional<VolumeInformation> DriveNamespace::GetVolumeInformation(const std::string& root) {
    if (root.size() < 2 || root[1] != ':') return std::nullopt;
    // Accepts "D:", "D:\" and "D:/"; anything longer is not a drive root.
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/'))
        return std::nullopt;
    const Drive* d = DriveOf(root[0]);
    if (!d) return std::nullopt;
    return d->volume;
}

std::string ShownNativePath(const std::string& nativePath, const std::string& home) {
    // The root as home would turn every path into one of "~".
    if (home.empty() || home == "/") return nativePath;
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (nativePath == folder) return "~";
    // The slash test keeps a sibling folder apart: with home "/home/ann", "/home/ann/x" becomes
    // "~/x" but "/home/anna/x" stays whole.
    if (nativePath.size() > folder.size() && nativePath.compare(0, folder.size(), folder) == 0 &&
        nativePath[folder.size()] == '/')
        return "~" + nativePath.substr(folder.size());
    return nativePath;
}

std::string DriveNamespace::ShownPath(const std::string& letterPath) const {
    const std::optional<std::string> native = ToNative(letterPath);
    if (!native) return letterPath;
    const Drive* home = DriveOf('C');
    // Without a home drive the empty string makes ShownNativePath return the path unchanged.
    return ShownNativePath(*native, home && home->kind == Kind::Home ? home->folder : "");
}

std::optional<std::string> DriveNamespace::ToNative(const std::string& letterPath) const {
    const std::optional<LetterPathParts> path = SplitLetterPath(letterPath);
    if (!path) return std::nullopt;
    const Drive* d = DriveOf(path->letter);
    if (!d) return std::nullopt;
    std::string native = d->folder;
    for (const std::string& name : path->names) native = JoinNative(native, name);
    return native;
}

std::optional<std::string> DriveNamespace::Resolve(const std::string& letterPath, NameMatch match,
                                                   IFolderLister& folders) const {
    const std::optional<LetterPathParts> path = SplitLetterPath(letterPath);
    if (!path) return std::nullopt;
    const Drive* d = DriveOf(path->letter);
    if (!d) return std::nullopt;
    if (match == NameMatch::Name) return LookUpNames(d->folder, path->names, folders);
    // The drive's root itself is found only where there is a folder to search.
    if (path->names.empty() && !folders.List(d->folder)) return std::nullopt;
    return FindPattern(d->folder, path->names, 0, folders);
}

std::string DriveNamespace::ToLetter(const std::string& nativePath) const {
    // Z: with length 0 is the fallback, so a path held by no other drive is kept whole: "/mnt/x"
    // becomes "Z:\mnt\x". With C: at "/home/ann", "/home/ann/a" becomes "C:\a".
    std::size_t best = 'Z' - 'A';
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const Drive& d = drives_[i];
        if (d.kind == Kind::None || d.kind == Kind::Root) continue;
        // The strict comparison leaves the lower letter in place when two drives share a root.
        if (IsUnder(nativePath, d.folder) && d.folder.size() > bestLength) {
            best = i;
            bestLength = d.folder.size();
        }
    }
    std::string rest = bestLength ? nativePath.substr(bestLength) : nativePath;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    // The path was the drive's root itself, which is written "C:\" rather than "C:".
    if (rest.empty()) rest = "\\";
    return std::string(1, static_cast<char>('A' + best)) + ":" + rest;
}

}  // namespace zentavo
