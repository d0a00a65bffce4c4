// The join, through libavformat: packets are copied, never decoded.
#include "rip/vlc/SegmentJoin.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "rip/vlc/AvLibraries.h"

namespace zentavo {

Q_LOGGING_CATEGORY(lcJoin, "zentavo.engine.segments.join", QtWarningMsg)

namespace {

constexpr AVRational kTicks{1, 90000};

struct InputCloser {
    void operator()(AVFormatContext* context) const { Av().avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

struct PacketFree {
    void operator()(AVPacket* packet) const { Av().av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

struct OutputFree {
    void operator()(AVFormatContext* context) const {
        if (context->pb) Av().avio_closep(&context->pb);
        Av().avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputFree>;

Input Open(const std::string& path, std::string& error) {
    AVFormatContext* context = nullptr;
    if (Av().avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot read the part " + path;
        return nullptr;
    }
    Input input(context);
    if (Av().avformat_find_stream_info(context, nullptr) < 0) {
        error = "cannot read the streams of the part " + path;
        return nullptr;
    }
    return input;
}

int StreamOf(AVFormatContext* context, AVMediaType type) {
    return Av().av_find_best_stream(context, type, -1, -1, nullptr, 0);
}

// An ADTS frame cut short at the sound part's end, which no decoder reads.
bool CutShort(const AVCodecParameters& codec, const AVPacket& packet) {
    if (codec.codec_id != AV_CODEC_ID_AAC || packet.size < 7) return false;
    const std::uint8_t* d = packet.data;
    if (d[0] != 0xFF || (d[1] & 0xF0) != 0xF0) return false;
    const int length = ((d[3] & 0x03) << 11) | (d[4] << 3) | (d[5] >> 5);
    return length > packet.size;
}

std::int64_t Stamp(const AVPacket& packet) {
    return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
}

// What a video part holds: its first picture's time (the earliest shown) and its count.
struct PartSpan {
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t pictures = 0;
};

// keep: the part's own pictures' length in its time base; none for all.
PartSpan Span(AVFormatContext* context, int stream, std::optional<std::int64_t> keep) {
    PartSpan span;
    std::vector<std::int64_t> stamps;
    Packet packet(Av().av_packet_alloc());
    while (Av().av_read_frame(context, packet.get()) >= 0) {
        if (packet->stream_index == stream && Stamp(*packet) != AV_NOPTS_VALUE) {
            span.first = std::min(span.first, Stamp(*packet));
            stamps.push_back(Stamp(*packet));
        }
        Av().av_packet_unref(packet.get());
    }
    for (const std::int64_t stamp : stamps)
        if (!keep || stamp - span.first < *keep) ++span.pictures;
    return span;
}

// Where the pictures and the sound start on the sound part's clock, in 90 kHz ticks.
struct SoundStart {
    std::int64_t pictures = std::numeric_limits<std::int64_t>::max();
    std::int64_t sound = std::numeric_limits<std::int64_t>::max();
};

SoundStart StartsOf(AVFormatContext* context, int video, int audio) {
    SoundStart start;
    Packet packet(Av().av_packet_alloc());
    // The earliest picture shown lies among the first GOP's; a second of pictures holds it.
    int pictures = 0;
    while ((pictures < 60 ||
            (audio >= 0 && start.sound == std::numeric_limits<std::int64_t>::max())) &&
           Av().av_read_frame(context, packet.get()) >= 0) {
        const AVStream* stream = context->streams[packet->stream_index];
        const std::int64_t stamp = Stamp(*packet);
        if (stamp != AV_NOPTS_VALUE) {
            const std::int64_t ticks = Av().av_rescale_q(stamp, stream->time_base, kTicks);
            if (packet->stream_index == video && pictures < 60) {
                start.pictures = std::min(start.pictures, ticks);
                ++pictures;
            } else if (packet->stream_index == audio) {
                start.sound = std::min(start.sound, ticks);
            }
        }
        Av().av_packet_unref(packet.get());
    }
    return start;
}

// Where the sound ends on the sound part's clock, in 90 kHz ticks: the end of its last packet.
std::int64_t SoundEndOf(AVFormatContext* context, int audio) {
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    Packet packet(Av().av_packet_alloc());
    while (Av().av_read_frame(context, packet.get()) >= 0) {
        if (packet->stream_index == audio && Stamp(*packet) != AV_NOPTS_VALUE) {
            const AVRational base = context->streams[audio]->time_base;
            end = std::max(end, Av().av_rescale_q(Stamp(*packet) + packet->duration, base, kTicks));
        }
        Av().av_packet_unref(packet.get());
    }
    return end;
}

}  // namespace

std::optional<std::string> JoinedFormat(const std::string& mux) {
    if (mux == "ts") return "mpegts";
    if (mux == "mp4") return "mp4";
    if (mux == "mov") return "mov";
    return std::nullopt;
}

std::string JoinSegments(const JoinParts& parts) {
    const std::optional<std::string> format = JoinedFormat(parts.mux);
    if (!format) return "the join writes no " + parts.mux + " file";
    if (parts.videoParts.empty() || parts.rate.numerator == 0) return "no video to join";
    // Every use of the libraries below follows this.
    if (!LoadedAv()) return "the libav libraries cannot be loaded";
    std::string error;

    // Where the disc's pictures start against its sound, from the sound part.
    Input sound = Open(parts.soundPart, error);
    if (!sound) return error;
    const int soundVideo = StreamOf(sound.get(), AVMEDIA_TYPE_VIDEO);
    const int soundAudio = StreamOf(sound.get(), AVMEDIA_TYPE_AUDIO);
    if (parts.discHasSound && (soundAudio < 0 || soundVideo < 0))
        return "the part " + parts.soundPart + " lost the disc's " +
               (soundAudio < 0 ? "sound" : "video") + " (the engine's muxer refused it)";
    // A disc without sound gives a file without it, as a single pass does.
    const bool hasSound = soundAudio >= 0;
    const SoundStart starts = StartsOf(sound.get(), soundVideo, soundAudio);
    sound.reset();
    sound = Open(parts.soundPart, error);
    if (!sound) return error;
    const bool placed = starts.pictures != std::numeric_limits<std::int64_t>::max() &&
                        starts.sound != std::numeric_limits<std::int64_t>::max();
    // Nothing may start before 0: the earlier of the two starts there.
    const std::int64_t picturesAt =
        placed ? std::max<std::int64_t>(0, starts.pictures - starts.sound) : 0;
    const std::int64_t soundShift = placed ? picturesAt - starts.pictures : 0;

    // Each part's pictures follow the last of the part before, a picture's length later.
    const std::int64_t pictureTicks =
        Av().av_rescale(90000, parts.rate.denominator, parts.rate.numerator);
    std::vector<Input> videos;
    std::vector<std::int64_t> firsts;   // in each part's own time base
    std::vector<std::int64_t> offsets;  // in ticks: where each part's first picture goes
    std::vector<std::optional<std::int64_t>> keeps;  // in each part's time base
    std::int64_t at = picturesAt;
    for (const std::string& path : parts.videoParts) {
        // The last part of a stopped job may hold nothing yet that a reader opens.
        const bool mayLack = parts.unfinished && &path == &parts.videoParts.back();
        Input part = Open(path, error);
        if (!part && mayLack) break;
        if (!part) return error;
        const int stream = StreamOf(part.get(), AVMEDIA_TYPE_VIDEO);
        if (stream < 0 && mayLack) break;
        if (stream < 0) return "the part " + path + " holds no video";
        const AVRational base = part->streams[stream]->time_base;
        std::optional<std::int64_t> keep;
        const std::size_t index = videos.size();
        if (index < parts.videoSeconds.size() && parts.videoSeconds[index])
            // Half a picture short, so that a picture of the next part's time is left to it.
            keep = Av().av_rescale_q(
                std::int64_t(*parts.videoSeconds[index] * 90000.0) - pictureTicks / 2, kTicks,
                base);
        const PartSpan span = Span(part.get(), stream, keep);
        if (span.pictures == 0 && mayLack) break;
        if (keep) {
            // A stretch reads on past its end, so its part holds every picture of its own
            // seconds: fewer mean the engine lost some, and the file has that many fewer than
            // a single pass.
            const auto own = std::int64_t(
                std::llround(*parts.videoSeconds[index] * double(parts.rate.numerator) /
                             double(parts.rate.denominator)));
            if (span.pictures + 1 < own)
                qCWarning(lcJoin) << "the part" << path.c_str() << "holds" << span.pictures
                                  << "of its" << own << "pictures";
        }
        keeps.push_back(keep);
        part.reset();
        part = Open(path, error);
        if (!part) return error;
        firsts.push_back(span.pictures > 0 ? span.first : 0);
        offsets.push_back(at);
        at += span.pictures * pictureTicks;
        videos.push_back(std::move(part));
    }
    if (videos.empty()) return "no pictures were converted";
    // Where the file ends: after the last picture, or, of an unfinished job, where the shorter
    // of the pictures and the sound ends.
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
    if (parts.unfinished) {
        end = at;
        if (hasSound) {
            const std::int64_t soundEnd = SoundEndOf(sound.get(), soundAudio);
            end = soundEnd == std::numeric_limits<std::int64_t>::min()
                      ? picturesAt
                      : std::min(end, soundEnd + soundShift);
            sound.reset();
            sound = Open(parts.soundPart, error);
            if (!sound) return error;
        }
        if (end <= picturesAt) return "no pictures were converted with their sound";
    }

    AVFormatContext* made = nullptr;
    if (Av().avformat_alloc_output_context2(&made, nullptr, format->c_str(), parts.output.c_str()) <
        0)
        return "cannot make the " + *format + " output";
    Output out(made);
    AVStream* outVideo = Av().avformat_new_stream(made, nullptr);
    AVStream* outAudio = hasSound ? Av().avformat_new_stream(made, nullptr) : nullptr;
    if (!outVideo || (hasSound && !outAudio)) return "cannot make the output's streams";
    const int firstVideo = StreamOf(videos.front().get(), AVMEDIA_TYPE_VIDEO);
    const AVStream* videoIn = videos.front()->streams[firstVideo];
    const AVStream* audioIn = hasSound ? sound->streams[soundAudio] : nullptr;
    if (Av().avcodec_parameters_copy(outVideo->codecpar, videoIn->codecpar) < 0 ||
        (hasSound && Av().avcodec_parameters_copy(outAudio->codecpar, audioIn->codecpar) < 0))
        return "cannot copy the streams' parameters";
    outVideo->codecpar->codec_tag = 0;
    outVideo->time_base = kTicks;
    if (hasSound) {
        outAudio->codecpar->codec_tag = 0;
        outAudio->time_base = audioIn->time_base;
    }
    outVideo->avg_frame_rate = {int(parts.rate.numerator), int(parts.rate.denominator)};
    outVideo->r_frame_rate = outVideo->avg_frame_rate;
    if (!(made->oformat->flags & AVFMT_NOFILE) &&
        Av().avio_open(&made->pb, parts.output.c_str(), AVIO_FLAG_WRITE) < 0)
        return "cannot create " + parts.output;
    if (Av().avformat_write_header(made, nullptr) < 0) return "cannot write the output's header";

    // The video of the parts one after another, and the sound, each packet written in the
    // order of its decoding time so that the muxer holds few back.
    Packet video(Av().av_packet_alloc());
    Packet audio(Av().av_packet_alloc());
    std::size_t part = 0;
    std::int64_t lastDts = std::numeric_limits<std::int64_t>::min();
    const auto nextVideo = [&]() -> bool {
        while (part < videos.size()) {
            AVFormatContext* context = videos[part].get();
            const int stream = StreamOf(context, AVMEDIA_TYPE_VIDEO);
            if (Av().av_read_frame(context, video.get()) < 0) {
                ++part;
                continue;
            }
            if (video->stream_index != stream || Stamp(*video) == AV_NOPTS_VALUE ||
                (keeps[part] && Stamp(*video) - firsts[part] >= *keeps[part])) {
                Av().av_packet_unref(video.get());
                continue;
            }
            const AVRational base = context->streams[stream]->time_base;
            const std::int64_t pts =
                Av().av_rescale_q(Stamp(*video) - firsts[part], base, kTicks) + offsets[part];
            if (pts >= end) {
                // The pictures end here, in the order they decode: none after this one would
                // decode without it.
                Av().av_packet_unref(video.get());
                part = videos.size();
                return false;
            }
            std::int64_t dts =
                video->dts != AV_NOPTS_VALUE
                    ? Av().av_rescale_q(video->dts - firsts[part], base, kTicks) + offsets[part]
                    : pts;
            dts = std::min(pts, lastDts == std::numeric_limits<std::int64_t>::min()
                                    ? dts
                                    : std::max(dts, lastDts + 1));
            lastDts = dts;
            video->pts = pts;
            video->dts = dts;
            video->duration = pictureTicks;
            Av().av_packet_rescale_ts(video.get(), kTicks, outVideo->time_base);
            video->stream_index = outVideo->index;
            video->pos = -1;
            return true;
        }
        return false;
    };
    const auto nextAudio = [&]() -> bool {
        while (hasSound && Av().av_read_frame(sound.get(), audio.get()) >= 0) {
            if (audio->stream_index != soundAudio || Stamp(*audio) == AV_NOPTS_VALUE ||
                CutShort(*audioIn->codecpar, *audio)) {
                Av().av_packet_unref(audio.get());
                continue;
            }
            const std::int64_t shift = Av().av_rescale_q(soundShift, kTicks, audioIn->time_base);
            if (audio->pts != AV_NOPTS_VALUE) audio->pts += shift;
            if (audio->dts != AV_NOPTS_VALUE) audio->dts += shift;
            if (Stamp(*audio) < 0) {  // sound before the first picture's place: none is kept
                Av().av_packet_unref(audio.get());
                continue;
            }
            if (parts.unfinished &&
                Av().av_compare_ts(Stamp(*audio), audioIn->time_base, end, kTicks) >= 0) {
                Av().av_packet_unref(audio.get());
                return false;
            }
            Av().av_packet_rescale_ts(audio.get(), audioIn->time_base, outAudio->time_base);
            audio->stream_index = outAudio->index;
            audio->pos = -1;
            return true;
        }
        return false;
    };
    bool haveVideo = nextVideo();
    bool haveAudio = nextAudio();
    while (haveVideo || haveAudio) {
        const bool takeVideo =
            haveVideo && (!haveAudio ||
                          Av().av_compare_ts(video->dts, outVideo->time_base,
                                             audio->dts != AV_NOPTS_VALUE ? audio->dts : audio->pts,
                                             outAudio->time_base) <= 0);
        AVPacket* packet = takeVideo ? video.get() : audio.get();
        if (Av().av_interleaved_write_frame(made, packet) < 0)
            return "cannot write " + parts.output;
        if (takeVideo)
            haveVideo = nextVideo();
        else
            haveAudio = nextAudio();
    }
    if (Av().av_write_trailer(made) < 0) return "cannot finish " + parts.output;
    return {};
}

}  // namespace zentavo
