// The media engine that uses the machine's cores for the encoders libvlc 3 runs on one thread:
// a disc is converted as several libvlc jobs at once, the video in stretches cut where a VOBU
// needs nothing before it and the sound once, and the parts are joined into the one file the
// chain asks for. Other chains go to the single engine as they are.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MediaEngine.h"
#include "rip/vlc/SegmentJoin.h"
#include "rip/vlc/VLCControl.h"

namespace zentavo {

// A chain of the program's standard form taken apart for the split: the video's and the
// sound's transcode parameters, the mux and the output's letter path.
struct SplitChain {
    std::string video;  // "vcodec=mp4v,vb=1024,scale=1,deinterlace"
    std::string sound;  // "acodec=mp4a,ab=128,channels=2,samplerate=48000"
    std::string videoCodec;
    std::string mux;
    std::string output;
};
// None for a chain that is not split: another form, a video encoder libvlc runs on several
// threads (the split gains nothing there), or a mux the join does not write.
std::optional<SplitChain> SplitOf(const std::string& option);

// The chains of one video part and of the sound part, written to the letter path given.
std::string VideoPartChain(const SplitChain& chain, const std::string& letterPath);
std::string SoundPartChain(const SplitChain& chain, const std::string& letterPath);

// The video jobs a split chain runs as on a machine of cores: each keeps about two cores busy
// (its decoder and its encoder), and the sound job takes one more. Below 2 nothing is split.
unsigned SegmentJobsFor(unsigned cores);
// On this machine.
unsigned SegmentJobs();

// The encoders the programs split: those whose joined file held every picture of a single pass
// on a 10-minute disc. MPEG-4 Part 2 is left out: its joined file held 0 to 12 pictures fewer
// (of 17,875) than a single pass, against the single pass's own 7 from run to run.
std::vector<std::string> SplitEncoders();

class CSegmentedEngine final : public IMediaEngine {
  public:
    // single converts every chain that is not split, and its picture sink hears the preview's
    // pictures of a split one too; a split one runs as segments video jobs
    // and a sound job, each a libvlc instance of its own. Below 2 segments nothing is split.
    // Made on the window thread, as the engines it makes are.
    // Only the video encoders named in encoders (codec names in lower case) are split; none
    // named: every one SplitOf splits.
    CSegmentedEngine(DriveNamespaceSource drives, CVLCControl& single, unsigned segments,
                     std::vector<std::string> encoders = {});
    ~CSegmentedEngine() override;
    CSegmentedEngine(const CSegmentedEngine&) = delete;
    CSegmentedEngine& operator=(const CSegmentedEngine&) = delete;

    void addTarget(const std::string& mrl, const std::vector<std::string>& options, int mode,
                   int position) override;
    void stop() override;
    void playlistClear() override;
    // Of the whole job: the video jobs' shares added up, held back by the sound job's.
    float Position() override;
    std::int32_t Time() override;
    // Running while any job converts; a job that failed fails the whole (the others are
    // stopped), and once all ended well the parts are joined here.
    JobOutcome Outcome() override;
    std::string Reason() override;
    // The single engine's end event for a chain that is not split; for a split one, a single
    // call once the whole has ended: every part converted and joined, or one of them failed.
    // Not called for a job that stop ended.
    void SetEndListener(const std::function<void()>& ended) override;

    // For every job from the next addTarget on, the single engine's included.
    void SetBlockSourceDecorator(BlockSourceDecorator decorate);
    // Whether the last addTarget was split.
    bool Split() const { return split_; }

  private:
    void StopJobs();
    void RemoveParts();
    JobOutcome Settle();
    void OnJobEnded();

    DriveNamespaceSource drives_;
    CVLCControl& single_;
    unsigned segments_;
    std::vector<std::string> encoders_;
    BlockSourceDecorator decorate_;
    bool split_ = false;
    bool stopped_ = false;
    std::vector<std::unique_ptr<CVLCControl>> jobs_;  // the video parts', then the sound's
    std::vector<float> lastPosition_;
    std::vector<std::int32_t> lastTime_;
    JoinParts join_;
    std::string partsFolder_;  // native; empty when none
    std::optional<JobOutcome> outcome_;
    std::string reason_;
    std::function<void()> ended_;
    bool endHeard_ = false;           // the listener has heard the end of the last addTarget
    unsigned generation_ = 0;         // counts addTargets: an end posted for an older one is void
    std::unique_ptr<QObject> relay_;  // on the window thread; runs the posted end
};

}  // namespace zentavo
