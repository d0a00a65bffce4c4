// Reading the top-level boxes of an ISO media file (MP4, QuickTime) to find its index, and the
// index's tracks to find a video one.
#include "rip/OutputCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zentavo {

namespace {

// Top-level box types that start an MP4 or QuickTime file; a file that starts with another
// type (or none) is of another container.
constexpr std::array<std::string_view, 7> kIsoStartBoxes = {"ftyp", "moov", "mdat", "wide",
                                                            "free", "skip", "pnot"};
// Boxes walked are bounded, so a file of tiny boxes cannot keep the check busy: a muxer
// writes a handful at the top level and one per track inside the index.
constexpr int kMaxBoxes = 4096;
// An index larger than this is not read for its tracks; it is taken to hold video.
constexpr std::uint64_t kMaxIndexRead = 64u << 20;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

struct Box {
    std::string_view type;  // points into the header it was read from
    std::uint64_t offset = 0;
    std::uint64_t header = 0;  // 8, or 16 with a 64-bit size
    std::uint64_t size = 0;    // header included
};

// The box whose header lies at offset in bytes (a window that starts at base); nothing when the
// header is cut off or its size cannot hold it. A size of 0 runs to end.
std::optional<Box> BoxAt(const std::vector<std::uint8_t>& bytes, std::uint64_t base,
                         std::uint64_t offset, std::uint64_t end) {
    const std::uint64_t at = offset - base;
    if (end - offset < 8 || bytes.size() < at + 8) return std::nullopt;
    Box box;
    box.offset = offset;
    box.type = std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    box.header = 8;
    box.size = Be32(bytes.data() + at);
    if (box.size == 1) {
        if (end - offset < 16 || bytes.size() < at + 16) return std::nullopt;
        box.size = std::uint64_t{Be32(bytes.data() + at + 8)} << 32 | Be32(bytes.data() + at + 12);
        box.header = 16;
    } else if (box.size == 0) {
        box.size = end - offset;
    }
    if (box.size < box.header) return std::nullopt;
    return box;
}

// Whether the boxes of the index in bytes (its own header first, children from
// childrenAt) name a track whose handler is "vide".
bool IndexHoldsVideo(const std::vector<std::uint8_t>& index, std::uint64_t childrenAt) {
    // Depth-first through the containers on the way to a handler: moov > trak > mdia > hdlr.
    struct Span {
        std::uint64_t begin, end;
    };
    std::vector<Span> spans{{childrenAt, index.size()}};
    int boxes = 0;
    while (!spans.empty()) {
        Span span = spans.back();
        spans.pop_back();
        for (std::uint64_t at = span.begin; at < span.end && ++boxes < kMaxBoxes;) {
            const std::optional<Box> box = BoxAt(index, 0, at, span.end);
            if (!box || box->size > span.end - at) break;
            if (box->type == "trak" || box->type == "mdia") {
                spans.push_back({at + box->header, at + box->size});
            } else if (box->type == "hdlr") {
                // Version and flags, the QuickTime component type, then the handler type.
                const std::uint64_t handler = at + box->header + 8;
                if (box->size >= box->header + 12 &&
                    std::string_view(reinterpret_cast<const char*>(index.data() + handler), 4) ==
                        "vide")
                    return true;
            }
            at += box->size;
        }
    }
    return false;
}

}  // namespace

OutputState InspectOutput(IOutputFiles& files, const std::string& path) {
    const std::optional<std::uint64_t> size = files.FileSize(path);
    if (!size) return OutputState::Missing;
    if (*size == 0) return OutputState::Empty;
    const auto first = files.ReadBytes(path, 0, 16);
    if (!first || first->size() < 8) return OutputState::Playable;
    const std::string_view firstType(reinterpret_cast<const char*>(first->data() + 4), 4);
    bool iso = false;
    for (std::string_view type : kIsoStartBoxes) iso = iso || type == firstType;
    if (!iso) {
        // A muxer that refused the video stream writes the sound alone, in any container.
        const std::optional<bool> video = files.HoldsVideo(path);
        return video && !*video ? OutputState::NoVideo : OutputState::Playable;
    }

    std::uint64_t at = 0;
    for (int boxes = 0; at < *size && boxes < kMaxBoxes; ++boxes) {
        const auto header = files.ReadBytes(path, at, 16);
        if (!header) return OutputState::NoIndex;
        const std::optional<Box> box = BoxAt(*header, at, at, *size);
        // A box that runs past the end was cut off: the muxer never closed it.
        if (!box || box->size > *size - at) return OutputState::NoIndex;
        if (box->type == "moov") {
            if (box->size > kMaxIndexRead) return OutputState::Playable;
            const auto index = files.ReadBytes(path, at, static_cast<std::size_t>(box->size));
            if (!index || index->size() != box->size) return OutputState::NoIndex;
            return IndexHoldsVideo(*index, box->header) ? OutputState::Playable
                                                        : OutputState::NoVideo;
        }
        at += box->size;
    }
    return OutputState::NoIndex;
}

}  // namespace zentavo
