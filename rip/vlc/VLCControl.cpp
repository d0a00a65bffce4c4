// The one file that speaks to libvlc. Everything in which libvlc 3 differs from the engine the
// program's texts were made for is settled here: drive letters, the chain's url=, milliseconds,
// and what the engine reports once an item is over.
#include "rip/vlc/VLCControl.h"

#include <vlc/vlc.h>

#include <QImage>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/linux/NativeFileSystem.h"
#include "platform/linux/NativeFolders.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/qt/QtVolumes.h"
#include "rip/vlc/AsfMend.h"
#include "rip/vlc/DiscAccess.h"
#include "rip/vlc/EngineLibraries.h"
#include "rip/vlc/StreamOptions.h"

namespace zentavo {

Q_LOGGING_CATEGORY(lcEngine, "zentavo.engine", QtWarningMsg)

namespace {

// The reason of every failure reaches standard error: the user's message shows only a number.
[[noreturn]] void Fail(EngineFailure failure, const std::string& reason) {
    qCWarning(lcEngine).noquote() << QString::fromStdString(reason);
    throw EngineError(reason, failure);
}

constexpr std::string_view kDvdScheme = "dvdsimple://";
constexpr std::string_view kSout = ":sout=";
constexpr std::string_view kStandardForm = "}:standard{";
constexpr std::string_view kDuplicateForm = "}:duplicate{dst=display,dst=";
constexpr std::string_view kUrl = ",url=\"";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// An MRL's path part: everything but unreserved characters and '/' as %XX, so that '#', '?'
// and '%' in a folder name stay part of the name.
std::string PercentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// VLC's chain parser reads a backslash inside a value as escaping '\', '\'' and '"', and
// unescapes every value once.
std::string ChainEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '\'' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

[[noreturn]] void ChainNotUnderstood() {
    Fail(EngineFailure::ChainRefused, "the chain text is not of the form the engine translates");
}

// The error messages of libvlc 3 that tell how an item ended, found by making each fault happen.
// Each is an msg_Err format of the module named, which the engine never translates (the dialog
// texts it shows with some of them are translated, so they are not used). The first message that
// matches decides the item's outcome.
struct EnginePattern {
    const char* module;  // the plugin that logs it
    const char* format;  // the start of the engine's own format text
    JobOutcome outcome;
};
constexpr EnginePattern kEnginePatterns[] = {
    // A VOB cut short or unreadable: libdvdread returns fewer blocks than asked and the dvdread
    // demux ends the title ("read failed for 0/1 blocks at 0x42f"; the dialog then says
    // "Playback failure" and "DVDRead could not read ...").
    {"dvdread", "read failed for ", JobOutcome::ReadError},
    // A title's VOB missing or unopenable when the item starts: the demux cannot open it and
    // the input gives up with an error event.
    {"dvdread", "cannot open title", JobOutcome::ReadError},
    {"dvdread", "DvdReadSetArea(", JobOutcome::ReadError},
    // A full disk: the file access output logs every refused block ("cannot write: No space
    // left on device", tens of thousands in a rip) and the item runs on to its normal end, so
    // nothing but this log tells of it.
    {"file", "cannot write: ", JobOutcome::WriteError},
    // The output cannot be made: a missing or read-only folder, a name too long, a read-only
    // file system ("cannot create <path>: Permission denied"). The standard output then finds
    // no access module for the file and the chain fails.
    {"file", "cannot create ", JobOutcome::WriteError},
    {"stream_out_standard", "no suitable sout access module", JobOutcome::WriteError},
    // A codec name the engine has no encoder for (vcodec=zzzz from a damaged codecs.ini): the
    // transcoder drops that stream and the rest converts on, so an audio-only file would end
    // like a good one.
    {"stream_out_transcode", "cannot find video encoder", JobOutcome::MissingCodec},
    {"stream_out_transcode", "cannot find audio encoder", JobOutcome::MissingCodec},
    // The muxer refused what the transcoder made of the disc's video. (The same refusal logged
    // by the core's mux, without the transcoder, may be a stream passed through untranscoded,
    // such as a subtitle, whose loss spoils nothing: it is not taken.)
    {"stream_out_transcode", "cannot add this stream", JobOutcome::MissingCodec},
    // A muxer name the engine does not have: the chain fails before a byte is written, though
    // the file has been made already.
    {"stream_out_standard", "no suitable sout mux module", JobOutcome::MissingCodec},
};

// A message as the engine formats it, cut to a length a log line takes, with control bytes
// (a hostile volume label may hold any) made harmless.
std::string LogText(const char* format, va_list args) {
    char buffer[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The engine's own format with its own arguments; a file name is only ever an argument.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
#pragma GCC diagnostic pop
    if (length < 0) return format;
    std::string text(buffer, std::min<std::size_t>(std::size_t(length), sizeof buffer - 1));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

const char* OutcomeText(JobOutcome outcome) {
    switch (outcome) {
        case JobOutcome::Running:
            return "the item is still converting";
        case JobOutcome::Ended:
            return "the item ended normally";
        case JobOutcome::ReadError:
            return "the disc could not be read";
        case JobOutcome::WriteError:
            return "the output could not be written";
        case JobOutcome::MissingCodec:
            return "the chain names an encoder or muxer the engine does not have";
        case JobOutcome::Failed:
            return "the engine reported an error";
    }
    return "";
}

std::string EngineMessage(const char* what) {
    const char* detail = Vlc().libvlc_errmsg();
    return detail ? std::string(what) + ": " + detail : std::string(what);
}

}  // namespace

JobOutcome ClassifyEngineMessage(const char* module, const char* format) {
    if (!module || !format) return JobOutcome::Running;
    for (const EnginePattern& pattern : kEnginePatterns) {
        if (std::strcmp(module, pattern.module) == 0 &&
            std::strncmp(format, pattern.format, std::strlen(pattern.format)) == 0)
            return pattern.outcome;
    }
    return JobOutcome::Running;
}

std::optional<std::string> DiscFolder(const DriveNamespace& drives, const std::string& mrl) {
    if (!StartsWith(mrl, kDvdScheme)) return std::nullopt;
    const std::string place = mrl.substr(kDvdScheme.size());
    if (place.empty()) return std::nullopt;
    const bool lettered = place.size() >= 2 && place[1] == ':';
    const DriveNamespace::Drive* drive = lettered ? drives.DriveOf(place[0]) : nullptr;
    // Left as it is, libvlc would read the default drive instead of failing.
    if (!drive || (place.size() > 2 && place[2] != '\\'))
        Fail(EngineFailure::AddressRefused, "no drive for " + mrl);
    // A UDF mount is read through its folder too: libdvdread finds the device behind a mount
    // point itself, and a folder needs no access to the device node.
    if (place.size() == 2) return drive->folder;
    // A copied disc is read from its own folder, found the way the catalogue's file searches
    // found it, so that the disc converted is the disc on screen.
    NativeFolders folders;
    std::optional<std::string> native = drives.Resolve(place, NameMatch::Name, folders);
    if (!native) Fail(EngineFailure::AddressRefused, "no folder for " + mrl);
    // A folder inside a disc image: libdvdread reads the image itself.
    if (std::optional<std::string> image = ImageHolding(*native)) return image;
    return native;
}

std::string TranslateMrl(const DriveNamespace& drives, const std::string& mrl) {
    const std::optional<std::string> folder = DiscFolder(drives, mrl);
    if (!folder) return mrl;
    return std::string(kDvdScheme) + PercentEncoded(*folder);
}

std::string TranslateOption(const DriveNamespace& drives, const std::string& option,
                            const std::string& tap) {
    if (!StartsWith(option, kSout)) return option;
    // The chain is "...deinterlace}" then the output part, and the output path comes last, so
    // whatever the path holds lies after every marker searched for here.
    const std::size_t standard = option.find(kStandardForm);
    const std::size_t duplicate = option.find(kDuplicateForm);
    if (standard == std::string::npos && duplicate == std::string::npos) ChainNotUnderstood();
    const bool isDuplicate = duplicate < standard;
    const std::size_t form = isDuplicate ? duplicate : standard;
    const std::string transcode = option.substr(0, form + 1);
    std::size_t at = form + (isDuplicate ? kDuplicateForm : kStandardForm).size();

    std::string inner;  // the duplicate's file output: "std" or "standard"
    if (isDuplicate) {
        const std::size_t brace = option.find('{', at);
        if (brace == std::string::npos) ChainNotUnderstood();
        inner = option.substr(at, brace - at);
        if (inner != "std" && inner != "standard") ChainNotUnderstood();
        at = brace + 1;
    }
    const std::size_t url = option.find(kUrl, at);
    if (url == std::string::npos) ChainNotUnderstood();
    const std::string outputOptions = option.substr(at, url - at);
    if (outputOptions.find_first_of("\"'{}") != std::string::npos) ChainNotUnderstood();
    const std::string_view tail = isDuplicate ? "\"}}" : "\"}";
    const std::size_t pathAt = url + kUrl.size();
    if (option.size() < pathAt + tail.size() || !EndsWith(option, tail)) ChainNotUnderstood();
    const std::string letterPath = option.substr(pathAt, option.size() - tail.size() - pathAt);

    // Found the way the planner's file checks find it, so that the file asked about is the one
    // written.
    const std::optional<std::string> native = ResolveOutputPath(drives, letterPath);
    if (!native)
        Fail(EngineFailure::ChainRefused, "the output path lies on no drive: " + letterPath);
    // VLC 3 writes the file named by dst=; in standard{} url= only names an announcement.
    const std::string output = "{" + outputOptions + ",dst=\"" + ChainEscaped(*native) + "\"}";
    // The display output paces the whole conversion at the disc's playing speed (it plays
    // each picture at its time), so it is never built: the preview's pictures come from the
    // disc reader instead.
    const std::string file = (isDuplicate ? inner : std::string("standard")) + output;
    if (tap.empty()) return transcode + ":" + file;
    // duplicate{} scans an unquoted dst= value for its closing brace without regard to quotes,
    // so a brace in the path would end it early; quoted, the value is unescaped once more
    // before the inner chain is parsed. The tap hears the encoded pictures only.
    return transcode + ":duplicate{dst=\"" + ChainEscaped(file) + "\",dst=" + tap +
           ",select=\"noaudio,nospu\"}";
}

std::vector<std::string> EngineArguments(const std::optional<FrameRate>& rate) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
    std::vector<std::string> arguments = {
        // The user's own VLC settings must not change what a conversion writes.
        "--ignore-config",
        "--no-video-title-show",
        "--no-stats",
        // Reading a disc or a file needs no Lua interface, extension or playlist script.
        "--no-lua",
        // Qt does not make Xlib thread-safe: no plugin (a graphics card's decoder, for one) may
        // open an Xlib connection inside the program.
        "--no-xlib",
        // Decoders take a thread per core.
        "--avcodec-threads=0",
        // The video encoder runs on a thread of its own and is handed this thread count (x264
        // uses it; VLC 3 turns libavcodec's threading off); with the default 0 it runs on the
        // decoder's.
        "--sout-transcode-threads=" + std::to_string(cores),
        // VLC's libavcodec encoders default to rate-distortion macroblock choice, which more
        // than doubles the MPEG-1/2/4 encoders' time for little gain at a fixed bit rate; simple is
        // libavcodec's own default.
        "--sout-avcodec-hq=simple",
        // VLC hands its libavcodec encoders a largest quantiser of 0, "none", and at a low bit
        // rate on a busy picture the MPEG-4 video (mp4v) encoder then writes some pictures with a
        // quantiser of 0 in their header, which no decoder accepts ("header damaged"): 31 is
        // the largest the MPEG video syntaxes can code.
        "--sout-avcodec-qmax=31",
        // Every audio transcode runs through a resampler, even from 48 kHz to 48 kHz; the
        // default libsamplerate sinc filter costs a fifth of the audio thread, soxr as good a
        // result for far less.
        "--audio-resampler=soxr",
    };
    if (rate) {
        // The transcoder settles its encoder's picture rate when a stream appears, before a
        // picture is decoded, and the DVD access tells it none: without a rate of its own the
        // encoder writes 25 pictures a second and drops every sixth of an NTSC disc's. libvlc
        // 3 reads this option only from the instance: the stream output hangs under the
        // player, not under the item that a media option would reach.
        arguments.push_back("--sout-transcode-fps=" + rate->Text());
    }
    // The engine only converts: the preview's pictures come from the disc reader, and it
    // plays no sound. An output of either kind would also play the conversion at real time.
    arguments.push_back("--vout=dummy");
    arguments.push_back("--aout=dummy");
    return arguments;
}

QSize PictureSize(unsigned width, unsigned height) {
    if (width == 0 || height == 0) return {};
    if (width <= unsigned(kPictureWidth)) return {int(width), int(height)};
    // In 64 bits: a hostile stream's height must not overflow the product.
    const std::uint64_t scaled = (std::uint64_t(height) * kPictureWidth + width / 2) / width;
    return {kPictureWidth,
            int(std::clamp<std::uint64_t>(scaled, 1, std::uint64_t{kPictureWidth} * 16))};
}

// Where the preview's pictures cross from their decoding thread to the window thread. Only the
// newest finished picture waits and at most one hand-over is queued, so a window thread that falls
// behind never has more than one picture to catch up on.
class CVLCControl::PictureFeed {
  public:
    explicit PictureFeed(CVLCControl& control) : control_(control) {}

    // From the start of an item to its stop: pictures are taken only in between.
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
    }
    void Close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
        latest_ = QImage();
    }

    // On the window thread, in the queued hand-over: the newest picture, null when the feed
    // was closed since.
    QImage Take() {
        const std::lock_guard lock(mutex_);
        queued_ = false;
        return std::exchange(latest_, QImage());
    }

    // From the preview's decoding thread: the newest picture, taken while an item converts.
    void Deliver(QImage picture) {
        const std::lock_guard lock(mutex_);
        if (!open_) return;
        latest_ = std::move(picture);
        if (queued_) return;
        queued_ = true;
        CVLCControl* control = &control_;
        QMetaObject::invokeMethod(
            control->relay_.get(), [control] { control->HandOverPicture(); }, Qt::QueuedConnection);
    }

  private:
    CVLCControl& control_;
    std::mutex mutex_;
    QImage latest_;
    bool open_ = false;
    bool queued_ = false;
};

// Hears the encoded pictures on their way to the muxer, through the engine's memory stream
// output (smem): the newest one's time tells how far the conversion has come. The disc reader
// runs some 16 MiB ahead of the encoder, seconds of a short disc, so its own position says
// how far the engine has been handed the disc, not how far it has converted it.
class CVLCControl::ConvertedClock {
  public:
    // The stream output that hands the pictures here. smem takes its callbacks as numbers in
    // the chain text; without no-time-sync it would hold every picture until its time, as the
    // display output does.
    std::string Chain() {
        const auto number = [](auto* pointer) {
            return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
        };
        return "smem{video-prerender-callback=" + number(&ConvertedClock::Prerender) +
               ",video-postrender-callback=" + number(&ConvertedClock::Postrender) +
               ",video-data=" + number(this) + ",no-time-sync}";
    }

    // Only while no item plays; preview, when set, hears the seconds converted as they grow.
    void Reset(CPreviewPictures* preview) {
        first_ = 0;
        newest_ = 0;
        preview_ = preview;
    }

    // The stream's seconds converted: from the first encoded picture's time to the newest's.
    // None before the first.
    std::optional<double> Seconds() const {
        const std::int64_t first = first_.load();
        if (first <= 0) return std::nullopt;
        return double(newest_.load() - first) / 1e6;
    }

  private:
    // On the engine's thread that sends the encoded pictures on; smem copies each into the
    // buffer it is given before it tells its time, and nothing here looks at the bytes.
    static void Prerender(void* data, std::uint8_t** buffer, std::size_t size) {
        auto* clock = static_cast<ConvertedClock*>(data);
        const std::lock_guard lock(clock->mutex_);
        if (clock->buffer_.size() < size) clock->buffer_.resize(size);
        *buffer = clock->buffer_.data();
    }
    static void Postrender(void* data, std::uint8_t*, int, int, int, std::size_t,
                           std::int64_t pts) {
        auto* clock = static_cast<ConvertedClock*>(data);
        if (pts <= 0) return;  // the engine's "no time"
        std::int64_t first = 0;
        clock->first_.compare_exchange_strong(first, pts);
        // Pictures leave an encoder with B-frames out of order: the newest time is the largest.
        std::int64_t newest = clock->newest_.load();
        while (pts > newest && !clock->newest_.compare_exchange_weak(newest, pts)) {
        }
        if (CPreviewPictures* preview = clock->preview_.load())
            preview->Converted(double(std::max(newest, pts) - clock->first_.load()) / 1e6);
    }

    std::mutex mutex_;
    std::vector<std::uint8_t> buffer_{std::vector<std::uint8_t>(1)};
    std::atomic<std::int64_t> first_{0};
    std::atomic<std::int64_t> newest_{0};
    std::atomic<CPreviewPictures*> preview_{nullptr};
};

CVLCControl::CVLCControl(DriveNamespaceSource drives)
    : drives_(std::move(drives)),
      relay_(std::make_unique<QObject>()),
      feed_(std::make_unique<PictureFeed>(*this)),
      converted_(std::make_unique<ConvertedClock>()) {}

CVLCControl::CVLCControl() : CVLCControl([] { return MachineDriveNamespace(); }) {}

CVLCControl::~CVLCControl() {
    ReleasePlayer();
    // Events still queued for the relay go with it.
    relay_.reset();
}

void CVLCControl::MakePlayer(const std::optional<FrameRate>& rate) {
    if (player_ && rate_ == rate) return;
    ReleasePlayer();
    std::vector<std::string> arguments = EngineArguments(rate);
    arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    if (!LoadedVlc())
        Fail(EngineFailure::CannotStart, "the media engine could not start: no libvlc");
    instance_ = Vlc().libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (!instance_)
        Fail(EngineFailure::CannotStart, EngineMessage("the media engine could not start"));
    // Also keeps the engine's own messages (thousands in a failing rip) off standard error.
    Vlc().libvlc_log_set(instance_, &CVLCControl::OnEngineLog, this);
    player_ = Vlc().libvlc_media_player_new(instance_);
    if (!player_) {
        Vlc().libvlc_release(instance_);
        instance_ = nullptr;
        Fail(EngineFailure::CannotStart, EngineMessage("the media engine could not make a player"));
    }
    rate_ = rate;
    // Keys and clicks on the picture belong to the window, which swallows some of them.
    Vlc().libvlc_video_set_key_input(player_, 0);
    Vlc().libvlc_video_set_mouse_input(player_, 0);
    libvlc_event_manager_t* events = Vlc().libvlc_media_player_event_manager(player_);
    Vlc().libvlc_event_attach(events, libvlc_MediaPlayerEndReached, &CVLCControl::OnEngineEvent,
                              this);
    Vlc().libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError,
                              &CVLCControl::OnEngineEvent, this);
}

void CVLCControl::ReleasePlayer() {
    converting_ = false;
    feed_->Close();
    if (player_) {
        // libvlc 3 runs callbacks under the lock that detaching takes: none runs after this.
        libvlc_event_manager_t* events = Vlc().libvlc_media_player_event_manager(player_);
        Vlc().libvlc_event_detach(events, libvlc_MediaPlayerEndReached, &CVLCControl::OnEngineEvent,
                                  this);
        Vlc().libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError,
                                  &CVLCControl::OnEngineEvent, this);
        StopPlayer();
        Vlc().libvlc_media_player_release(player_);
        player_ = nullptr;
    }
    if (instance_) {
        Vlc().libvlc_release(instance_);
        instance_ = nullptr;
    }
}

void CVLCControl::addTarget(const std::string& mrl, const std::vector<std::string>& options,
                            int mode, int position) {
    (void)position;  // the playlist holds one item at most, so its end is its start
    if (mode != kAddTargetReplaceAndPlay)
        Fail(EngineFailure::CannotPlay, "only replace-and-play is offered");
    const std::unique_ptr<DriveNamespace> drives = drives_();
    const std::string location = TranslateMrl(*drives, mrl);
    std::vector<std::string> itemOptions;
    const std::string tap = converted_->Chain();
    bool tapped = false;
    std::optional<DiscPart> part;
    std::string asfOutput;
    for (const std::string& option : options) {
        // The part is the disc reader's to read; libvlc never sees it.
        if (option.starts_with(kPartOption)) {
            part = ParsePartOption(option);
            if (!part) Fail(EngineFailure::AddressRefused, "no part of a disc: " + option);
            continue;
        }
        if (std::optional<std::string> asf = AsfOutputOf(*drives, option)) asfOutput = *asf;
        itemOptions.push_back(TranslateOption(*drives, option, tap));
        tapped = tapped || itemOptions.back().find(tap) != std::string::npos;
    }
    const std::optional<std::string> discFolder = DiscFolder(*drives, mrl);

    converting_ = false;
    feed_->Close();
    if (player_) StopPlayer();
    // The old item's input has been joined: nothing reads the old disc any more.
    disc_ = discFolder ? CDiscReader::Open(*discFolder, decorateBlocks_, part) : nullptr;
    // libvlc's own access would read the whole disc instead of the part.
    if (part && !disc_)
        Fail(EngineFailure::AddressRefused, "the disc has no such part: " + PartOption(*part));
    if (disc_)
        for (std::string& option : itemOptions)
            option = WithDiscAttributes(option, disc_->Attributes());
    if (disc_ && share_) disc_->SetShare(*share_);
    const bool showPicture = sink_ && disc_;
    if (showPicture) {
        if (!preview_) {
            PictureFeed* feed = feed_.get();
            preview_ = std::make_unique<CPreviewPictures>(
                [feed](QImage picture) { feed->Deliver(std::move(picture)); });
        }
        preview_->Restart();
        CPreviewPictures* preview = preview_.get();
        disc_->SetTap(
            [preview](const std::uint8_t* bytes, std::size_t size,
                      std::optional<double> vobuClock) { preview->Offer(bytes, size, vobuClock); });
    }
    MakePlayer(disc_ ? disc_->Rate() : std::nullopt);
    // The old item's input thread has been joined: its events carried the old number.
    ++generation_;
    ForgetOutcome();
    asfOutput_ = asfOutput;
    converted_->Reset(showPicture ? preview_.get() : nullptr);
    tapped_ = tapped;

    libvlc_media_t* media = NewMedia(location);
    if (!media)
        Fail(EngineFailure::AddressRefused, EngineMessage("the media engine refused the address"));
    for (const std::string& option : itemOptions)
        Vlc().libvlc_media_add_option(media, option.c_str());
    Vlc().libvlc_media_player_set_media(player_, media);
    Vlc().libvlc_media_release(media);  // the player keeps its own reference
    if (showPicture) feed_->Open();
    if (Vlc().libvlc_media_player_play(player_) != 0) {
        feed_->Close();
        Fail(EngineFailure::CannotPlay, EngineMessage("the media engine could not start the item"));
    }
    converting_ = true;
}

namespace {

// The disc reader as libvlc's stream of an item, read on the item's input thread.
int OpenDiscStream(void* opaque, void** data, std::uint64_t* size) {
    auto* disc = static_cast<CDiscReader*>(opaque);
    disc->Rewind();
    *data = disc;
    // No size: the demuxer would look for the stream's length near its end, which cannot be
    // sought. Position and time come from the reader.
    *size = UINT64_MAX;
    return 0;
}

ssize_t ReadDiscStream(void* data, unsigned char* buffer, std::size_t length) {
    return static_cast<CDiscReader*>(data)->Read(buffer, length);
}

int SeekDiscStream(void* data, std::uint64_t offset) {
    return static_cast<CDiscReader*>(data)->Seek(offset) ? 0 : -1;
}

}  // namespace

libvlc_media_t* NewDiscMedia(libvlc_instance_t* instance, CDiscReader& disc) {
    // Through the program's own access where libvlc has it, with no thread between the
    // reader and the demuxer.
    if (DiscAccessLoaded())
        return Vlc().libvlc_media_new_location(instance, disc.AccessName().Location().c_str());
    // Else as callbacks, which libvlc reads ahead on a thread of its own. A stream that cannot
    // seek at all is played as a live source, at its own pace, and the transcoder drops every
    // picture that comes late: half of them on a fast machine. The program stream demuxer asks
    // only for the start.
    libvlc_media_t* media = Vlc().libvlc_media_new_callbacks(
        instance, &OpenDiscStream, &ReadDiscStream, &SeekDiscStream, nullptr, &disc);
    // What libvlc's DVD access hands on: the packs of an MPEG program stream.
    if (media) Vlc().libvlc_media_add_option(media, ":demux=ps");
    return media;
}

libvlc_media_t* CVLCControl::NewMedia(const std::string& location) {
    if (disc_) return NewDiscMedia(instance_, *disc_);
    // A disc that libdvdread cannot open is left to libvlc's own access, which says why.
    return location.find("://") == std::string::npos
               ? Vlc().libvlc_media_new_path(instance_, location.c_str())
               : Vlc().libvlc_media_new_location(instance_, location.c_str());
}

void CVLCControl::stop() {
    converting_ = false;
    // Closed first: a picture finished while the engine winds down is not handed over.
    feed_->Close();
    if (player_) StopPlayer();
}

void CVLCControl::playlistClear() {
    stop();
    if (player_) Vlc().libvlc_media_player_set_media(player_, nullptr);
}

bool CVLCControl::Converting() const {
    if (!converting_ || !player_) return false;
    // An item whose end the log has decided converts nothing that counts: Outcome stops it.
    if (logged_.load() != JobOutcome::Running) return false;
    // Polls may come before the end event has reached this thread.
    const libvlc_state_t state = Vlc().libvlc_media_player_get_state(player_);
    return state != libvlc_Ended && state != libvlc_Error && state != libvlc_Stopped;
}

float CVLCControl::Position() {
    // libvlc goes on reporting the last position of an item that has ended.
    if (!Converting()) return -1.0f;
    // libvlc tells where an item stands four times a second, and a short disc can convert
    // between two of its reports; and both it and the disc's reader tell how far the disc has
    // been read, well ahead of what is written. The encoded pictures' time, placed on the disc
    // by the reader, tells how far the conversion has come.
    if (disc_ && tapped_) {
        const std::optional<double> converted = converted_->Seconds();
        return converted ? disc_->ReachedAt(*converted).fraction : 0.0f;
    }
    if (disc_) return disc_->Fraction();
    const float position = Vlc().libvlc_media_player_get_position(player_);
    return position > 0.0f ? position : 0.0f;
}

std::int32_t CVLCControl::Time() {
    if (!Converting()) return -1;
    if (disc_ && tapped_) {
        const std::optional<double> converted = converted_->Seconds();
        return converted ? static_cast<std::int32_t>(disc_->ReachedAt(*converted).seconds) : 0;
    }
    if (disc_) return static_cast<std::int32_t>(disc_->Seconds());
    const libvlc_time_t ms = Vlc().libvlc_media_player_get_time(player_);
    return ms > 0 ? static_cast<std::int32_t>(ms / 1000) : 0;
}

std::optional<double> CVLCControl::ConvertedSeconds() const {
    return tapped_ ? converted_->Seconds() : std::nullopt;
}

JobOutcome CVLCControl::Outcome() {
    JobOutcome outcome = logged_.load();
    if (outcome != JobOutcome::Running && converting_ && player_) {
        // Ended here rather than left to run on writing nothing, or a file without its picture.
        converting_ = false;
        feed_->Close();
        StopPlayer();
    }
    if (outcome == JobOutcome::Running) {
        const bool engineFailed =
            errorEvent_.load() ||
            (player_ && Vlc().libvlc_media_player_get_state(player_) == libvlc_Error);
        if (!engineFailed && Converting()) return JobOutcome::Running;
        if (DiscReadFailed())
            // libvlc ends an item whose stream stopped short as if the disc had ended there, or
            // fails it when nothing could be read: either way the disc is why.
            outcome = JobOutcome::ReadError;
        else if (engineFailed)
            outcome = JobOutcome::Failed;
        else
            outcome = logged_.load() != JobOutcome::Running ? logged_.load() : JobOutcome::Ended;
    }
    ReportOutcome(outcome);
    return outcome;
}

std::string CVLCControl::Reason() {
    const std::lock_guard lock(reasonMutex_);
    return reason_;
}

void CVLCControl::ForgetOutcome() {
    const std::lock_guard lock(reasonMutex_);
    logged_ = JobOutcome::Running;
    errorEvent_ = false;
    reason_.clear();
    reported_ = false;
}

void CVLCControl::ReportOutcome(JobOutcome outcome) {
    if (reported_) return;
    reported_ = true;
    if (outcome == JobOutcome::Ended) {
        qCDebug(lcEngine) << OutcomeText(outcome);
        return;
    }
    std::string reason;
    {
        const std::lock_guard lock(reasonMutex_);
        reason = reason_;
    }
    if (reason.empty())
        qCWarning(lcEngine).noquote() << OutcomeText(outcome);
    else
        qCWarning(lcEngine).noquote()
            << OutcomeText(outcome) + (": " + QString::fromStdString(reason));
}

// On the engine's threads, for every message it logs: a few string comparisons, and formatting
// only for the message that decides the item's end (or every message when the engine's debug
// output is asked for).
void CVLCControl::OnEngineLog(void* self, int level, const vlc_log_t* context, const char* format,
                              va_list args) {
    auto* control = static_cast<CVLCControl*>(self);
    const char* module = nullptr;
    const char* file = nullptr;
    unsigned line = 0;
    Vlc().libvlc_log_get_context(context, &module, &file, &line);
    const bool debug = level >= LIBVLC_NOTICE && lcEngine().isDebugEnabled();
    JobOutcome outcome = JobOutcome::Running;
    if (level == LIBVLC_ERROR && control->logged_.load() == JobOutcome::Running)
        outcome = ClassifyEngineMessage(module, format);
    if (outcome == JobOutcome::Running && !debug) return;
    const std::string text = LogText(format, args);
    if (debug)
        qCDebug(lcEngine).noquote()
            << QString::fromUtf8(module ? module : "libvlc") + ": " + QString::fromStdString(text);
    if (outcome == JobOutcome::Running) return;
    const std::lock_guard lock(control->reasonMutex_);
    if (control->logged_.load() != JobOutcome::Running) return;  // the first one decides
    control->reason_ = text;
    control->logged_ = outcome;
}

void CVLCControl::SetBlockSourceDecorator(BlockSourceDecorator decorate) {
    decorateBlocks_ = std::move(decorate);
}

void CVLCControl::SetPictureSink(PictureSink sink) {
    sink_ = std::move(sink);
}

void CVLCControl::HandOverPicture() {
    const QImage picture = feed_->Take();
    if (!picture.isNull() && sink_) sink_(picture);
}

void CVLCControl::OnEngineEvent(const libvlc_event_t* event, void* self) {
    auto* control = static_cast<CVLCControl*>(self);
    if (event->type == libvlc_MediaPlayerEncounteredError) control->errorEvent_ = true;
    const unsigned generation = control->generation_.load();
    // Calling libvlc from inside its own callback deadlocks: the window thread takes it over.
    QMetaObject::invokeMethod(
        control->relay_.get(), [control, generation] { control->OnItemEnded(generation); },
        Qt::QueuedConnection);
}

void CVLCControl::OnItemEnded(unsigned generation) {
    if (generation != generation_.load() || !player_) return;
    converting_ = false;
    feed_->Close();
    // The muxer writes its last bytes (an MP4 index, for one) only when the item is stopped.
    StopPlayer();
    // A copy: the listener may start the next item, or replace itself.
    if (const std::function<void()> ended = ended_) ended();
}

void CVLCControl::StopPlayer() {
    Vlc().libvlc_media_player_stop(player_);
    if (!asfOutput_.empty() && MendAsfFile(asfOutput_))
        qCDebug(lcEngine).noquote() << "the ASF file's play duration now holds its preroll";
    asfOutput_.clear();
}

void CVLCControl::SetEndListener(const std::function<void()>& ended) {
    ended_ = ended;
}

}  // namespace zentavo
