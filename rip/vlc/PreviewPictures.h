// The preview's pictures, taken from the disc reader rather than from the engine: a picture
// output in the engine's chain would play the whole conversion at the disc's own speed.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zentavo {

// The first key picture of the MPEG video of a run of DVD packs (a VOBU), at the preview's size
// (PictureSize); null when the bytes hold none that can be decoded.
QImage DecodeVobuPicture(const std::uint8_t* packs, std::size_t size);

// Keeps a VOBU of the disc now and then as the disc reader hands it to the engine, and decodes
// its key picture on a thread of its own once the engine has converted that far: the reader
// runs far ahead of the conversion (the whole of a short disc), and the picture shown is the
// one being written. Offer costs the reader a copy of the start of the VOBUs it keeps and
// nothing else: it never waits for a picture.
class CPreviewPictures {
  public:
    using Sink = std::function<void(QImage)>;  // on the decoding thread
    explicit CPreviewPictures(Sink sink);
    ~CPreviewPictures();
    CPreviewPictures(const CPreviewPictures&) = delete;
    CPreviewPictures& operator=(const CPreviewPictures&) = delete;

    // A disc stream's tap (CVobStream::Tap), on the thread that reads the disc.
    void Offer(const std::uint8_t* bytes, std::size_t size, std::optional<double> vobuClock);
    // How far the engine has converted, on the same clock, from any thread.
    void Converted(double seconds);
    // Forgets every VOBU kept: a new item starts. Only while nothing reads or converts.
    void Restart();

    // A VOBU is kept once per this much of the disc's time at first; when too many wait for
    // the conversion, every other one goes and the spacing doubles, so that those kept still
    // cover all that the reader is ahead.
    static constexpr double kFirstSpacing = 0.5;
    static constexpr std::size_t kMostWaiting = 48;
    // Of a VOBU's start, where its key picture lies.
    static constexpr std::size_t kMostKept = std::size_t{384} * 1024;

  private:
    struct Kept {
        double clock;
        std::vector<std::uint8_t> bytes;
    };
    void Run();

    Sink sink_;
    // The reader's side, on the reading thread only.
    Kept gathering_;
    bool gathers_ = false;
    std::optional<double> lastKept_;
    double spacing_ = kFirstSpacing;
    // Shared with the decoding thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Kept> waiting_;
    double converted_ = -1;
    unsigned item_ = 0;  // counts Restart, so that a picture of an item left behind is dropped
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace zentavo
