// The media engine on libvlc 3. The program's MRL and chain text come in as the program forms
// them and are translated here, at the engine's edge, into what libvlc reads.
#pragma once

#include <QSize>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveNamespace.h"
#include "platform/MediaEngine.h"
#include "rip/vlc/DiscReader.h"
#include "rip/vlc/PreviewPictures.h"

class QImage;
class QObject;
struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;
struct vlc_log_t;
struct libvlc_media_t;

namespace zentavo {

// The native folder that a "dvdsimple://D:" MRL (a drive) or "dvdsimple://E:\\Copies\\FILM" (a
// folder on a drive) names; none for other MRLs and for "dvdsimple://" alone. Throws
// EngineError for a drive part that names no drive.
std::optional<std::string> DiscFolder(const DriveNamespace& drives, const std::string& mrl);

// "dvdsimple://D:" becomes "dvdsimple://" with the native folder of drive D (percent-encoded),
// and a folder on a drive its native folder;
// "dvdsimple://" alone is left to the engine's default drive, other MRLs stay as they are.
// Throws EngineError for a drive part that names no drive.
std::string TranslateMrl(const DriveNamespace& drives, const std::string& mrl);

// A ":sout=" chain text of the program's form with its url="<letter path>" made the dst= of
// the native file, quoted so that the path is one value whatever it holds; the duplicate
// form's display branch is dropped. With a tap (a stream output of the engine's chain syntax),
// the encoded video is handed to it too, beside the file. Other options are returned
// unchanged. Throws EngineError for a chain of another form or an unplaceable path.
std::string TranslateOption(const DriveNamespace& drives, const std::string& option,
                            const std::string& tap = {});

// The options a libvlc instance is made with: no video or sound output. With a rate, the video
// is encoded at that picture rate.
std::vector<std::string> EngineArguments(const std::optional<FrameRate>& rate = std::nullopt);

// A media that reads the disc through disc, which must outlive every input playing it: the
// bytes libvlc's DVD access would hand its demuxer, every VOBU whole.
libvlc_media_t* NewDiscMedia(libvlc_instance_t* instance, CDiscReader& disc);

// The size the preview's pictures are drawn at for a source picture of width x height pixels:
// its shape, no wider than kPictureWidth and never enlarged. The shape is that of the pixel
// grid: libvlc tells a memory output nothing of the pixels' own shape.
inline constexpr int kPictureWidth = 320;
QSize PictureSize(unsigned width, unsigned height);

// What one error message of the engine's log says of the item that logged it; Running when it
// decides nothing. module is the logging plugin's name (may be null) and format the engine's
// own format text: the message formatted from it holds file names, and is never looked at.
JobOutcome ClassifyEngineMessage(const char* module, const char* format);

// Receives each picture the preview shows, on the window thread.
using PictureSink = std::function<void(const QImage&)>;

class CVLCControl final : public IMediaEngine {
  public:
    // Letter paths are read through a namespace taken anew for every job. Must be made on the
    // window thread: the engine's events are handed to that thread's event loop.
    explicit CVLCControl(DriveNamespaceSource drives);
    CVLCControl();  // the machine's drive namespace
    ~CVLCControl() override;
    CVLCControl(const CVLCControl&) = delete;
    CVLCControl& operator=(const CVLCControl&) = delete;

    void addTarget(const std::string& mrl, const std::vector<std::string>& options, int mode,
                   int position) override;
    void stop() override;
    void playlistClear() override;
    // Position and Time only read: an item whose end the log has decided reads as ended.
    float Position() override;
    std::int32_t Time() override;
    // Decided by the engine's log and error event; an item that met an error is stopped here,
    // since nothing after the error would make it a result.
    JobOutcome Outcome() override;
    std::string Reason() override;
    // Called from the window thread's event loop once the item's end event has been handled
    // there (and the item stopped, so that its muxer has written its last bytes).
    void SetEndListener(const std::function<void()>& ended) override;

    // Where the preview's pictures go: key pictures of the disc as the engine is handed it, a
    // few a second, decoded beside the conversion, which they never slow (the chain's display
    // output is not built: it would play the conversion at the disc's speed). Whether there
    // are pictures is settled by the next addTarget, and only a disc read through the disc
    // reader has them. Pictures come on the window thread and only while an item converts,
    // never after stop, playlistClear or the engine's end; a thread that lags is handed the
    // newest picture and misses the others.
    void SetPictureSink(PictureSink sink);
    const PictureSink& Sink() const { return sink_; }

    // Every disc opened from the next addTarget on is read through the block source that
    // decorate wraps around the disc's own: a test's way to break a disc at a block it chooses.
    void SetBlockSourceDecorator(BlockSourceDecorator decorate);

    // Arguments for the engine's instance besides its own, from the next instance made (the
    // first addTarget, or one at another picture rate).
    void SetExtraArguments(std::vector<std::string> arguments) {
        extraArguments_ = std::move(arguments);
        ReleasePlayer();
    }

    // Every disc opened from the next addTarget on is read only in the stretch share names
    // (none: whole); position and time are then the stretch's own.
    void SetStreamShare(std::optional<StreamShare> share) { share_ = share; }
    // The seconds of the stretch's own pictures (see CDiscReader::StretchSeconds), once the
    // current or last item has read past its end.
    std::optional<double> StretchSeconds() const {
        return disc_ ? disc_->StretchSeconds() : std::nullopt;
    }

    // The seconds of the current or last item's video that the engine has encoded, as the
    // chain's tap heard them; none before its first picture, or for an item without a chain.
    std::optional<double> ConvertedSeconds() const;

    // Whether the disc of the current or last item could not be read to its end: libvlc then
    // ends the item as at the disc's end, its log saying no more than "read error".
    bool DiscReadFailed() const { return disc_ && disc_->Failed(); }

  private:
    class PictureFeed;
    class ConvertedClock;

    static void OnEngineEvent(const libvlc_event_t* event, void* self);
    static void OnEngineLog(void* self, int level, const vlc_log_t* context, const char* format,
                            va_list args);
    void ForgetOutcome();
    void ReportOutcome(JobOutcome outcome);
    libvlc_media_t* NewMedia(const std::string& location);
    void OnItemEnded(unsigned generation);
    void HandOverPicture();
    bool Converting() const;
    void MakePlayer(const std::optional<FrameRate>& rate);
    void ReleasePlayer();
    // Stops the player, after which the muxer has closed the item's file, and mends the file.
    void StopPlayer();

    DriveNamespaceSource drives_;
    std::unique_ptr<QObject> relay_;     // on the window thread; runs the handed-over events
    std::unique_ptr<PictureFeed> feed_;  // outlives every player that draws through it
    std::unique_ptr<ConvertedClock> converted_;  // outlives every chain that taps it
    std::unique_ptr<CPreviewPictures> preview_;  // made for the first item with a picture
    bool tapped_ = false;                        // the current item's chain hands it pictures
    std::string asfOutput_;                      // the current item's ASF file, to be mended
    PictureSink sink_;
    std::function<void()> ended_;
    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
    std::optional<FrameRate> rate_;  // the instance's picture rate
    // The disc the current item reads; replaced only while no item plays.
    std::unique_ptr<CDiscReader> disc_;
    BlockSourceDecorator decorateBlocks_;
    std::vector<std::string> extraArguments_;
    std::optional<StreamShare> share_;
    bool converting_ = false;
    // Counts items, so that an event of an item that is gone is not taken for the current one.
    std::atomic<unsigned> generation_{0};
    // The current item's end as the engine's threads saw it: the first decisive log message with
    // its text, and whether the player reported an error.
    std::atomic<JobOutcome> logged_{JobOutcome::Running};
    std::atomic<bool> errorEvent_{false};
    std::mutex reasonMutex_;
    std::string reason_;
    bool reported_ = false;  // the item's outcome is in the log already
};

}  // namespace zentavo
