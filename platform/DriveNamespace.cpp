// Letter assignment and letter/native path translation.
#include "platform/DriveNamespace.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"

namespace zentavo {

namespace {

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

// True when path is root itself or lies below it.
bool IsUnder(const std::string& path, const std::string& root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    if (path.compare(0, root.size(), root) != 0) return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

std::vector<VirtualDrive> ParseVirtualDrives(const std::string& setting) {
    std::vector<VirtualDrive> out;
    std::size_t start = 0;
    while (start <= setting.size()) {
        std::size_t end = setting.find(';', start);
        if (end == std::string::npos) end = setting.size();
        const std::string entry = setting.substr(start, end - start);
        start = end + 1;
        if (entry.size() < 3 || entry[1] != '=' || !IsLetter(entry[0])) continue;
        const char letter = AsciiUpper(entry[0]);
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
        d.volume = VolumeInformation{"UDF", BaseName(v.folder)};
    }

    std::vector<const MountedVolume*> udf;
    for (const MountedVolume& v : volumes)
        if (AsciiUpper(v.fileSystemType) == "UDF") udf.push_back(&v);
    std::sort(udf.begin(), udf.end(),
              [](const MountedVolume* a, const MountedVolume* b) { return a->root < b->root; });
    std::size_t next = 'D' - 'A';
    for (const MountedVolume* v : udf) {
        while (next < 'Z' - 'A' && drives_[next].kind != Kind::None) ++next;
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
        if (!best || root.size() >= TrimSlashes(best->root).size()) best = &v;
    }
    return best;
}

std::uint32_t DriveNamespace::GetLogicalDrives() {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].kind != Kind::None) mask |= 1u << i;
    return mask;
}

const DriveNamespace::Drive* DriveNamespace::DriveOf(char letter) const {
    if (!IsLetter(letter)) return nullptr;
    const Drive& d = drives_[static_cast<std::size_t>(AsciiUpper(letter) - 'A')];
    return d.kind == Kind::None ? nullptr : &d;
}

std::optional<VolumeInformation> DriveNamespace::GetVolumeInformation(const std::string& root) {
    if (root.size() < 2 || root[1] != ':') return std::nullopt;
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/'))
        return std::nullopt;
    const Drive* d = DriveOf(root[0]);
    if (!d) return std::nullopt;
    return d->volume;
}

std::optional<std::string> DriveNamespace::ToNative(const std::string& letterPath) const {
    if (letterPath.size() < 2 || letterPath[1] != ':') return std::nullopt;
    const Drive* d = DriveOf(letterPath[0]);
    if (!d) return std::nullopt;
    std::string rest = letterPath.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty()) return d->folder;
    return d->folder == "/" ? "/" + rest : d->folder + "/" + rest;
}

std::string DriveNamespace::ToLetter(const std::string& nativePath) const {
    std::size_t best = 'Z' - 'A';
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const Drive& d = drives_[i];
        if (d.kind == Kind::None || d.kind == Kind::Root) continue;
        if (IsUnder(nativePath, d.folder) && d.folder.size() > bestLength) {
            best = i;
            bestLength = d.folder.size();
        }
    }
    std::string rest = bestLength ? nativePath.substr(bestLength) : nativePath;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty()) rest = "\\";
    return std::string(1, static_cast<char>('A' + best)) + ":" + rest;
}

}  // namespace zentavo
