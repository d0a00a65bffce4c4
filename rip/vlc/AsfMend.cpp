// The ASF header walk of the mend: the header object, then its child objects, each a GUID and a
// 64-bit little-endian size, every read inside the bytes held.
#include "rip/vlc/AsfMend.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "platform/linux/NativeOutputFiles.h"

namespace zentavo {

namespace {

using Guid = std::array<std::uint8_t, 16>;
// 75B22630-668E-11CF-A6D9-00AA0062CE6C and 8CABDCA1-A947-11CF-8EE4-00C00C205365, as stored.
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// The file properties object's fields, from its start.
constexpr std::size_t kPlayDuration = 64;
constexpr std::size_t kSendDuration = 72;
constexpr std::size_t kPreroll = 80;
constexpr std::size_t kFlags = 88;
constexpr std::size_t kFilePropertiesSize = 104;
constexpr std::uint32_t kBroadcastFlag = 1;
// libvlc writes its header in the first few kilobytes; the mend reads no further.
constexpr std::size_t kHeaderRead = std::size_t{64} * 1024;

std::uint64_t Le(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

void PutLe64(std::uint8_t* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(value >> (8 * i));
}

bool IsGuid(const std::vector<std::uint8_t>& bytes, std::size_t at, const Guid& guid) {
    return bytes.size() >= at + 16 && std::memcmp(bytes.data() + at, guid.data(), 16) == 0;
}

// Where the file properties object starts; nothing when the bytes do not lead to a whole one.
std::optional<std::size_t> FileProperties(const std::vector<std::uint8_t>& bytes) {
    if (!IsGuid(bytes, 0, kHeaderObject) || bytes.size() < 30) return std::nullopt;
    const std::uint64_t headerSize = Le(bytes.data() + 16, 8);
    const std::uint64_t objects = Le(bytes.data() + 24, 4);
    const std::uint64_t end = std::min<std::uint64_t>(headerSize, bytes.size());
    std::uint64_t at = 30;
    for (std::uint64_t i = 0; i < objects && at + 24 <= end; ++i) {
        const std::uint64_t size = Le(bytes.data() + at + 16, 8);
        if (size < 24 || size > end - at) return std::nullopt;
        if (IsGuid(bytes, std::size_t(at), kFileProperties))
            return size >= kFilePropertiesSize ? std::optional<std::size_t>(at) : std::nullopt;
        at += size;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AsfOutputOf(const DriveNamespace& drives, const std::string& option) {
    if (option.rfind(":sout=", 0) != 0) return std::nullopt;
    const std::size_t url = option.rfind(",url=\"");
    if (url == std::string::npos) return std::nullopt;
    // The output's own options lie between its brace and url=.
    const std::size_t output = option.rfind('{', url);
    if (output == std::string::npos) return std::nullopt;
    const std::string options = "," + option.substr(output + 1, url - output - 1) + ",";
    if (options.find(",mux=asf,") == std::string::npos) return std::nullopt;
    std::string path = option.substr(url + 6);
    while (!path.empty() && path.back() == '}') path.pop_back();
    if (path.empty() || path.back() != '"') return std::nullopt;
    path.pop_back();
    return ResolveOutputPath(drives, path);
}

bool MendAsfPlayDuration(std::vector<std::uint8_t>& bytes) {
    const std::optional<std::size_t> at = FileProperties(bytes);
    if (!at) return false;
    std::uint8_t* object = bytes.data() + *at;
    const std::uint64_t play = Le(object + kPlayDuration, 8);
    const std::uint64_t send = Le(object + kSendDuration, 8);
    const std::uint64_t preroll = Le(object + kPreroll, 8);
    const auto flags = static_cast<std::uint32_t>(Le(object + kFlags, 4));
    // libvlc writes the play duration equal to the send duration; a play duration that already
    // holds the preroll is longer.
    if ((flags & kBroadcastFlag) != 0 || preroll == 0 || play != send ||
        preroll > (UINT64_MAX - play) / 10000)
        return false;
    PutLe64(object + kPlayDuration, play + preroll * 10000);
    return true;
}

bool MendAsfFile(const std::string& nativePath) {
    std::fstream file(nativePath, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return false;
    std::vector<std::uint8_t> bytes(kHeaderRead);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(file.gcount()));
    if (!MendAsfPlayDuration(bytes)) return false;
    const std::optional<std::size_t> at = FileProperties(bytes);
    file.clear();
    file.seekp(std::streamoff(*at + kPlayDuration));
    file.write(reinterpret_cast<const char*>(bytes.data() + *at + kPlayDuration), 8);
    return bool(file);
}

}  // namespace zentavo
