// Reading the mount table's text and comparing two readings of it. The kernel writes a space,
// tab, newline or backslash in a name as a three-digit octal escape, so the fields split on
// blanks alone.
#include "platform/MountList.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace zentavo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

bool IsNumber(std::string_view field) {
    if (field.empty()) return false;
    for (const char c : field) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "\040" -> " ". The kernel escapes the type the same way, so all three fields go through
// here. A backslash not followed by three octal digits of a byte (or by ones that name NUL,
// which no path holds) stays as written.
std::string Unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i > 3 && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value > 0 && value <= 0377) {
                text.push_back(static_cast<char>(static_cast<unsigned char>(value)));
                i += 3;
                continue;
            }
        }
        text.push_back(field[i]);
    }
    return text;
}

// Device, mount point, type and options; the dump and pass numbers may be missing (as in an
// old /etc/mtab) but are numbers when present. Anything else is not a mount line.
std::optional<MountEntry> ParseLine(std::string_view line) {
    std::string_view fields[6];
    std::size_t count = 0;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size()) break;
        if (count == std::size(fields)) return std::nullopt;
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        fields[count++] = line.substr(start, at - start);
    }
    if (count < 4) return std::nullopt;
    for (std::size_t i = 4; i < count; ++i) {
        if (!IsNumber(fields[i])) return std::nullopt;
    }
    return MountEntry{Unescape(fields[0]), Unescape(fields[1]), Unescape(fields[2])};
}

struct EntryLess {
    bool operator()(const MountEntry* a, const MountEntry* b) const {
        return std::tie(a->device, a->mountPoint, a->type) <
               std::tie(b->device, b->mountPoint, b->type);
    }
};

// The entries of from that others does not hold, counting each copy: a mount stacked twice on
// one point and unmounted once leaves one copy.
std::vector<MountEntry> Missing(const std::vector<MountEntry>& from,
                                const std::vector<MountEntry>& others) {
    std::map<const MountEntry*, std::size_t, EntryLess> left;
    for (const MountEntry& entry : others) ++left[&entry];
    std::vector<MountEntry> missing;
    for (const MountEntry& entry : from) {
        const auto it = left.find(&entry);
        if (it != left.end() && it->second > 0)
            --it->second;
        else
            missing.push_back(entry);
    }
    return missing;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        if (first < line.size() && line[first] == '#') continue;  // /etc/mtab and fstab comments
        if (auto entry = ParseLine(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

MountChange DiffMounts(const std::vector<MountEntry>& before,
                       const std::vector<MountEntry>& after) {
    return MountChange{Missing(after, before), Missing(before, after)};
}

bool IsDiscMount(const MountEntry& entry) {
    constexpr std::string_view kDev = "/dev/";
    const std::string_view device = entry.device;
    if (device.substr(0, kDev.size()) != kDev) return false;
    if (entry.type == "udf" || entry.type == "iso9660") return true;
    // An optical drive whatever the kernel took its disc for.
    const std::string_view name = device.substr(device.rfind('/') + 1);
    for (std::string_view optical : {"sr", "scd", "cdrom", "cdrw", "dvd", "dvdrw"}) {
        if (name.substr(0, optical.size()) != optical) continue;
        const std::string_view rest = name.substr(optical.size());
        if (rest.empty() || IsNumber(rest)) return true;
    }
    return false;
}

MountChange DiscChanges(const std::vector<MountEntry>& before,
                        const std::vector<MountEntry>& after) {
    const MountChange all = DiffMounts(before, after);
    // What is in both readings; a device mounted there is in its drive all along.
    std::set<std::string> staying;
    for (const MountEntry& entry : Missing(after, all.arrived)) staying.insert(entry.device);
    const auto counts = [&staying](const MountEntry& entry) {
        return IsDiscMount(entry) && staying.count(entry.device) == 0;
    };
    MountChange discs;
    for (const MountEntry& entry : all.arrived)
        if (counts(entry)) discs.arrived.push_back(entry);
    for (const MountEntry& entry : all.removed)
        if (counts(entry)) discs.removed.push_back(entry);
    return discs;
}

}  // namespace zentavo
