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
#include "rip/vlc/DiscAccess.h"
#include "rip/vlc/DiscAttributes.h"
#include "vob/BlockSource.h"
#include "vob/FrameRate.h"
#include "vob/StreamWindow.h"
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

    // From now on only the stretch share names is read (see CStreamWindow), from its start.
    void SetShare(StreamShare share);

    void Rewind();
    bool Seek(std::uint64_t offset);
    std::ptrdiff_t Read(unsigned char* buffer, std::size_t length);
    // Of the stretch alone when one is read: its bytes as a share of the whole stream's size,
    // the seconds from its first VOBU's.
    float Fraction() const;
    double Seconds() const;
    bool Failed() const { return stream_->Failed(); }
    // seconds count from the stretch's first picture when one is read.
    CVobStream::Reached ReachedAt(double seconds) const;
    // The seconds of the stretch's own pictures, from its first VOBU to the VOBU it ends
    // before; none when no stretch is read or it runs to the stream's end, or before both are
    // known.
    std::optional<double> StretchSeconds() const;
    void SetTap(CVobStream::Tap tap) { stream_->SetTap(std::move(tap)); }
    const DiscAttributes& Attributes() const { return attributes_; }
    // The name libvlc's input finds this reader by, for as long as it lives.
    const CDiscAccessName& AccessName() const { return accessName_; }

  private:
    CDiscReader(std::unique_ptr<CVobStream> stream, DiscAttributes attributes);

    std::unique_ptr<CVobStream> stream_;
    DiscAttributes attributes_;
    std::unique_ptr<CStreamWindow> window_;
    CDiscAccessName accessName_{*this};
};

}  // namespace zentavo
