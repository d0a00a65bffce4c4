// The cuts between the stretches of a disc's stream, and the reading of one stretch.
#include "vob/StreamWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vob/PackClock.h"
#include "vob/VobuVideo.h"

namespace zentavo {

namespace {

// A VOBU's video starts within its first packs; past this much without a picture header the
// VOBU is not taken as a cut.
constexpr std::size_t kLookAhead = std::size_t{256} * 1024;

// libvlc keeps back the pictures of a stream's last VOBU when no title's end follows it: a
// stretch reads on this many VOBUs past its end, whose pictures the join leaves out.
constexpr unsigned kOverrunVobus = 2;

bool StartCodeAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::uint8_t code) {
    return bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 && bytes[at + 3] == code;
}

}  // namespace

std::vector<std::uint8_t> EndPack(const std::uint8_t* before) {
    std::vector<std::uint8_t> pack(kBlockSize, 0xFF);
    // The pack header of the pack before, without its stuffing: the clock does not go back.
    std::memcpy(pack.data(), before, 13);
    pack[13] = std::uint8_t(before[13] & 0xF8);
    constexpr std::uint8_t kVideo[] = {0, 0, 1, 0xE0, 0, 7, 0x80, 0, 0, 0, 0, 1, 0xB7};
    std::memcpy(pack.data() + 14, kVideo, sizeof kVideo);
    const std::size_t padding = 14 + sizeof kVideo;
    const std::size_t length = kBlockSize - padding - 6;
    const std::uint8_t head[] = {0, 0, 1, 0xBE, std::uint8_t(length >> 8), std::uint8_t(length)};
    std::memcpy(pack.data() + padding, head, sizeof head);
    return pack;
}

std::optional<bool> OpensCleanly(const std::vector<std::uint8_t>& video) {
    constexpr std::uint8_t kGroup = 0xB8;
    constexpr std::uint8_t kPicture = 0x00;
    for (std::size_t at = 0; at + 8 <= video.size(); ++at) {
        // A GOP header: 25 bits of time code, then closed_gop.
        if (StartCodeAt(video, at, kGroup) && (video[at + 7] & 0x40) != 0) return true;
        if (StartCodeAt(video, at, kPicture)) {
            // temporal_reference, the picture's place in the GOP's showing order.
            const unsigned temporal =
                (unsigned(video[at + 4]) << 2) | (unsigned(video[at + 5]) >> 6);
            return temporal == 0;
        }
    }
    return std::nullopt;
}

bool StartsVobu(const std::uint8_t* pack) {
    const ConstBlock block(pack, kBlockSize);
    if (!PackClock(block)) return false;
    const std::size_t at = 14 + std::size_t(pack[13] & 0x07);
    return at + 4 <= kBlockSize && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1 &&
           pack[at + 3] == 0xBB && PciTimes(block).has_value();
}

CStreamWindow::CStreamWindow(CVobStream& stream, StreamShare share)
    : stream_(stream), share_(share) {
    Rewind();
}

void CStreamWindow::Rewind() {
    stream_.Rewind();
    const auto byteAt = [this](double share) {
        const double at = std::clamp(share, 0.0, 1.0) * double(stream_.Size());
        return std::uint64_t(std::llround(at));
    };
    fromByte_ = byteAt(share_.from);
    toByte_ = share_.to >= 1 ? std::nullopt : std::optional(byteAt(share_.to));
    phase_ = share_.from <= 0 ? Phase::Passing : Phase::Seeking;
    offset_ = 0;
    start_ = phase_ == Phase::Passing ? std::optional<std::uint64_t>(0) : std::nullopt;
    end_.reset();
    overrun_ = 0;
    handed_ = 0;
    pending_.clear();
    pendingAt_ = 0;
    back_.clear();
}

// One whole pack of the stream: kBlockSize, 0 at its end, -1 on a read error. The stream hands
// over whole VOBUs of whole packs, so a read of one pack's length never ends inside one.
std::ptrdiff_t CStreamWindow::NextPack(std::uint8_t* pack) {
    if (!back_.empty()) {
        std::memcpy(pack, back_.data(), kBlockSize);
        back_.clear();
        return std::ptrdiff_t(kBlockSize);
    }
    std::size_t got = 0;
    while (got < kBlockSize) {
        const std::ptrdiff_t read = stream_.Read(pack + got, kBlockSize - got);
        if (read < 0) return -1;
        if (read == 0) break;
        got += std::size_t(read);
    }
    offset_ += got;
    if (got < kBlockSize) return 0;  // a trailing part of a pack carries nothing
    return std::ptrdiff_t(kBlockSize);
}

// Reads the VOBU that starts with first into pending_ until its video tells whether it opens
// cleanly; the pack read past it, if any, is kept back. error is set on a read error.
bool CStreamWindow::Judge(const std::uint8_t* first, int& error) {
    pending_.assign(first, first + kBlockSize);
    pendingAt_ = 0;
    std::vector<std::uint8_t> video = VideoElementaryStream(first, kBlockSize);
    std::uint8_t pack[kBlockSize];
    while (true) {
        if (const std::optional<bool> clean = OpensCleanly(video)) return *clean;
        if (pending_.size() >= kLookAhead) return false;
        const std::uint64_t at = offset_;
        const std::ptrdiff_t read = NextPack(pack);
        if (read < 0) {
            error = -1;
            return false;
        }
        if (read == 0) return false;
        if (StartsVobu(pack)) {
            back_.assign(pack, pack + kBlockSize);
            backAt_ = at;
            return false;
        }
        pending_.insert(pending_.end(), pack, pack + kBlockSize);
        const std::vector<std::uint8_t> more = VideoElementaryStream(pack, kBlockSize);
        video.insert(video.end(), more.begin(), more.end());
    }
}

// Makes pending_ hold the next bytes of the stretch: 1, or 0 at its end, -1 on a read error.
int CStreamWindow::Fill() {
    std::uint8_t pack[kBlockSize];
    while (phase_ != Phase::Done) {
        const std::uint64_t at = back_.empty() ? offset_ : backAt_;
        const std::ptrdiff_t read = NextPack(pack);
        if (read < 0) return -1;
        if (read == 0) {
            phase_ = Phase::Done;
            break;
        }
        if (phase_ == Phase::Overrun && StartsVobu(pack) && overrun_-- == 0) {
            phase_ = Phase::Done;
            // The pictures' end, as at the disc's end.
            pending_ = EndPack(last_);
            pendingAt_ = 0;
            return 1;
        }
        const bool seeking = phase_ == Phase::Seeking;
        const bool passing = phase_ == Phase::Passing;
        const bool atCut = StartsVobu(pack) && (seeking   ? at >= fromByte_
                                                : passing ? toByte_ && at >= *toByte_
                                                          : false);
        if (!atCut) {
            if (seeking) continue;
            pending_.assign(pack, pack + kBlockSize);
            pendingAt_ = 0;
            std::memcpy(last_, pack, kBlockSize);
            return 1;
        }
        int error = 0;
        const bool clean = Judge(pack, error);
        if (error) return -1;
        if (seeking) {
            if (!clean) {
                pending_.clear();
                continue;
            }
            phase_ = Phase::Passing;
            start_ = at;
            std::memcpy(last_, pending_.data() + pending_.size() - kBlockSize, kBlockSize);
            return 1;
        }
        if (clean) {
            end_ = at;
            phase_ = Phase::Overrun;
            overrun_ = kOverrunVobus - 1;  // the VOBU at the cut is the first
        }
        std::memcpy(last_, pending_.data() + pending_.size() - kBlockSize, kBlockSize);
        return 1;
    }
    return 0;
}

std::ptrdiff_t CStreamWindow::Read(std::uint8_t* buffer, std::size_t length) {
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
        const int filled = Fill();
        if (filled <= 0) return filled;
    }
    const std::size_t count = std::min(length, pending_.size() - pendingAt_);
    std::memcpy(buffer, pending_.data() + pendingAt_, count);
    pendingAt_ += count;
    handed_ += count;
    return std::ptrdiff_t(count);
}

}  // namespace zentavo
