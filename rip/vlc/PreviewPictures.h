// The preview's pictures, taken from the disc reader rather than from the engine: a picture
// output in the engine's chain would play the whole conversion at the disc's own speed.
#pragma once

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zentavo {

// The first key picture of the MPEG video of a run of DVD packs (a VOBU), at the preview's size
// (PictureSize); null when the bytes hold none that can be decoded.
QImage DecodeVobuPicture(const std::uint8_t* packs, std::size_t size);

// Decodes a VOBU now and then, on a thread of its own, from the bytes the disc reader hands
// the engine. Offer costs the reader a copy of the VOBU it takes and nothing else: it never
// waits for a picture, and a VOBU is taken only while no picture is being decoded.
class CPreviewPictures {
  public:
    using Sink = std::function<void(QImage)>;  // on the decoding thread
    explicit CPreviewPictures(Sink sink);
    ~CPreviewPictures();
    CPreviewPictures(const CPreviewPictures&) = delete;
    CPreviewPictures& operator=(const CPreviewPictures&) = delete;

    // A disc stream's tap (CVobStream::Tap), on the thread that reads the disc.
    void Offer(const std::uint8_t* bytes, std::size_t size, bool vobuStart);
    // Forgets the VOBU being gathered: a new item starts.
    void Restart();

    // A picture at least this often while the disc is read faster than this.
    static constexpr std::chrono::milliseconds kPeriod{400};

  private:
    void Run();

    Sink sink_;
    // The reader's side, on the reading thread only.
    std::vector<std::uint8_t> gathering_;
    bool gathers_ = false;
    std::chrono::steady_clock::time_point lastTaken_{};
    // Handed to the decoding thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::uint8_t> handed_;
    bool busy_ = false;  // a VOBU is handed over or being decoded
    bool restart_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace zentavo
