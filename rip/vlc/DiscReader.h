// The bytes of a disc's titles as the engine converts them, read with libdvdread and handed to
// libvlc as one program stream, and the picture rate of the disc's video.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ifo/DiscPart.h"
#include "rip/vlc/DiscAttributes.h"
#include "vob/BlockSource.h"
#include "vob/FrameRate.h"
#include "vob/VobStream.h"

namespace zentavo {

// The disc's stream (see CVobStream) over libdvdread: its tables give the titles' cells, its
// block reads the VOBs' blocks, descrambled when the system's libdvdcss is installed.
class CDiscReader {
  public:
    // Null when folder holds no disc that libdvdread can open, or no title that can be read.
    // decorate, when set, wraps the block source the disc is read through. With a part, only
    // its chapters are read, in its angle; null when the disc has no such chain.
    static std::unique_ptr<CDiscReader> Open(const std::string& folder,
                                             const BlockSourceDecorator& decorate = {},
                                             const std::optional<DiscPart>& part = std::nullopt);
    ~CDiscReader();
    CDiscReader(const CDiscReader&) = delete;
    CDiscReader& operator=(const CDiscReader&) = delete;

    std::optional<FrameRate> Rate() const { return stream_->Rate(); }
    std::uint64_t Size() const { return stream_->Size(); }
    void Rewind() { stream_->Rewind(); }
    bool Seek(std::uint64_t offset) { return stream_->Seek(offset); }
    std::ptrdiff_t Read(unsigned char* buffer, std::size_t length) {
        return stream_->Read(buffer, length);
    }
    float Fraction() const { return stream_->Fraction(); }
    double Seconds() const { return stream_->Seconds(); }
    bool Failed() const { return stream_->Failed(); }
    CVobStream::Reached ReachedAt(double seconds) const { return stream_->ReachedAt(seconds); }
    void SetTap(CVobStream::Tap tap) { stream_->SetTap(std::move(tap)); }
    const DiscAttributes& Attributes() const { return attributes_; }

  private:
    CDiscReader(std::unique_ptr<CVobStream> stream, DiscAttributes attributes);

    std::unique_ptr<CVobStream> stream_;
    DiscAttributes attributes_;
};

}  // namespace zentavo
