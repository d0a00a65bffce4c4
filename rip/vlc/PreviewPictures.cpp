// The one file that speaks to libavcodec: a DVD's MPEG-2 key pictures, decoded for the
// preview.
#include "rip/vlc/PreviewPictures.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "rip/vlc/AvLibraries.h"
#include "rip/vlc/VLCControl.h"
#include "vob/VobuVideo.h"

namespace zentavo {

namespace {

// A VOBU holds at most 1024 blocks; its key picture comes first, well within this.
constexpr std::size_t kMostGathered = std::size_t{1024} * 1024;

struct CodecFree {
    void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
    void operator()(AVCodecParserContext* p) const { Av().av_parser_close(p); }
    void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
    void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
template <class T>
using Owned = std::unique_ptr<T, CodecFree>;

std::uint8_t Clamped(int value) {
    return std::uint8_t(std::clamp(value, 0, 255));
}

// A 4:2:0 picture of studio-range BT.601 (a DVD's) as RGB, sampled down to the preview's size:
// the preview shows a few pictures a second, for which the nearest source pixel does.
QImage ToImage(const AVFrame& frame) {
    if (frame.format != AV_PIX_FMT_YUV420P || frame.width <= 0 || frame.height <= 0) return {};
    const QSize size = PictureSize(unsigned(frame.width), unsigned(frame.height));
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (int y = 0; y < size.height(); ++y) {
        const int sy = int(std::int64_t(y) * frame.height / size.height());
        const std::uint8_t* luma = frame.data[0] + std::ptrdiff_t(sy) * frame.linesize[0];
        const std::uint8_t* cb = frame.data[1] + std::ptrdiff_t(sy / 2) * frame.linesize[1];
        const std::uint8_t* cr = frame.data[2] + std::ptrdiff_t(sy / 2) * frame.linesize[2];
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int sx = int(std::int64_t(x) * frame.width / size.width());
            const int c = 298 * (luma[sx] - 16);
            const int d = cb[sx / 2] - 128;
            const int e = cr[sx / 2] - 128;
            out[x] =
                qRgb(Clamped((c + 409 * e + 128) >> 8), Clamped((c - 100 * d - 208 * e + 128) >> 8),
                     Clamped((c + 516 * d + 128) >> 8));
        }
    }
    return image;
}

}  // namespace

QImage DecodeVobuPicture(const std::uint8_t* packs, std::size_t size) {
    const std::vector<std::uint8_t> video = VideoElementaryStream(packs, size);
    const AvLibraries* av = LoadedAv();
    if (video.empty() || !av) return {};
    // The MPEG-2 decoder reads an MPEG-1 stream as well, as a DVD may hold.
    const AVCodec* codec = av->avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) return {};
    Owned<AVCodecContext> context(av->avcodec_alloc_context3(codec));
    Owned<AVCodecParserContext> parser(av->av_parser_init(AV_CODEC_ID_MPEG2VIDEO));
    Owned<AVPacket> packet(av->av_packet_alloc());
    Owned<AVFrame> frame(av->av_frame_alloc());
    if (!context || !parser || !packet || !frame) return {};
    // Only the key picture: the others of a VOBU may refer to pictures before it.
    context->skip_frame = AVDISCARD_NONKEY;
    context->thread_count = 1;
    if (av->avcodec_open2(context.get(), codec, nullptr) < 0) return {};

    const auto received = [&]() -> QImage {
        while (av->avcodec_receive_frame(context.get(), frame.get()) == 0) {
            QImage image = ToImage(*frame);
            av->av_frame_unref(frame.get());
            if (!image.isNull()) return image;
        }
        return {};
    };
    const std::uint8_t* at = video.data();
    std::size_t left = video.size();
    // The parser is called once more with nothing left, to hand over the last picture it holds.
    for (bool flushed = false; !flushed;) {
        flushed = left == 0;
        std::uint8_t* data = nullptr;
        int dataSize = 0;
        const int used = av->av_parser_parse2(parser.get(), context.get(), &data, &dataSize, at,
                                              int(std::min<std::size_t>(left, 1 << 20)),
                                              AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return {};
        at += used;
        left -= std::size_t(used);
        if (dataSize == 0) continue;
        packet->data = data;
        packet->size = dataSize;
        if (av->avcodec_send_packet(context.get(), packet.get()) < 0) continue;
        if (QImage image = received(); !image.isNull()) return image;
    }
    // A decoder holds the last reference picture back until the stream ends.
    av->avcodec_send_packet(context.get(), nullptr);
    return received();
}

CPreviewPictures::CPreviewPictures(Sink sink)
    : sink_(std::move(sink)), thread_([this] { Run(); }) {}

CPreviewPictures::~CPreviewPictures() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CPreviewPictures::Restart() {
    gathering_.bytes.clear();
    gathers_ = false;
    lastKept_.reset();
    spacing_ = kFirstSpacing;
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    converted_ = -1;
    ++item_;
}

void CPreviewPictures::Offer(const std::uint8_t* bytes, std::size_t size,
                             std::optional<double> vobuClock) {
    if (vobuClock) {
        if (gathers_ && !gathering_.bytes.empty()) {
            bool ready = false;
            {
                const std::lock_guard lock(mutex_);
                if (waiting_.size() >= kMostWaiting) {
                    // Every other one goes, the first kept: the reader is far ahead.
                    std::deque<Kept> thinned;
                    for (std::size_t i = 0; i < waiting_.size(); i += 2)
                        thinned.push_back(std::move(waiting_[i]));
                    waiting_.swap(thinned);
                    spacing_ *= 2;
                }
                waiting_.push_back(std::move(gathering_));
                ready = waiting_.front().clock <= converted_;
            }
            if (ready) wake_.notify_one();
            gathering_ = {};
        }
        gathers_ = !lastKept_ || *vobuClock >= *lastKept_ + spacing_;
        if (gathers_) {
            lastKept_ = vobuClock;
            gathering_.clock = *vobuClock;
            gathering_.bytes.clear();
        }
    }
    if (gathers_ && gathering_.bytes.size() < kMostKept)
        gathering_.bytes.insert(gathering_.bytes.end(), bytes,
                                bytes + std::min(size, kMostKept - gathering_.bytes.size()));
}

void CPreviewPictures::Converted(double seconds) {
    bool ready = false;
    {
        const std::lock_guard lock(mutex_);
        if (seconds <= converted_) return;
        converted_ = seconds;
        ready = !waiting_.empty() && waiting_.front().clock <= seconds;
    }
    if (ready) wake_.notify_one();
}

void CPreviewPictures::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return quit_ || (!waiting_.empty() && waiting_.front().clock <= converted_);
        });
        if (quit_) return;
        // Only the newest picture the conversion has reached: a thread that fell behind skips
        // the others.
        Kept shown = std::move(waiting_.front());
        waiting_.pop_front();
        while (!waiting_.empty() && waiting_.front().clock <= converted_) {
            shown = std::move(waiting_.front());
            waiting_.pop_front();
        }
        const unsigned item = item_;
        lock.unlock();
        QImage picture = DecodeVobuPicture(shown.bytes.data(), shown.bytes.size());
        lock.lock();
        if (item == item_ && !picture.isNull()) sink_(std::move(picture));
    }
}

}  // namespace zentavo
