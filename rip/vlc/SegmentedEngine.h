// The media engine that uses the machine's cores for the encoders libvlc 3 runs on one thread:
// a disc is converted as several libvlc jobs at once, the video in stretches cut where a VOBU
// needs nothing before it and the sound once, and the parts are joined into the one file the
// chain asks for. Other chains go to the single engine as they are.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

// The encoders the programs split: those whose joined file held every picture of a single pass,
// in order, on a 10-minute disc, at a video bit rate within 3 % of it.
std::vector<std::string> SplitEncoders();

// The bytes free on the file system of a native folder; none when it cannot be told.
using FreeBytes = std::function<std::optional<std::uint64_t>(const std::string& folder)>;
// On the machine's file systems (statvfs).
std::optional<std::uint64_t> FreeBytesOf(const std::string& folder);

// The free space a split needs beside its output: the sound part holds the disc's video as it
// is, and the video parts and the joined file, at the profiles' rates well below a disc's,
// each hold less than the disc.
std::uint64_t SplitSpaceFor(std::uint64_t discBytes);

class CSegmentedEngine final : public IMediaEngine {
  public:
    // single converts every chain that is not split, and its picture sink hears the preview's
    // pictures of a split one too; a split one runs as segments video jobs
    // and a sound job, each a libvlc instance of its own. Below 2 segments nothing is split.
    // Made on the window thread, as the engines it makes are.
    // Only the video encoders named in encoders (codec names in lower case) are split; none
    // named: every one SplitOf splits.
    // A disc whose parts would not fit in the space free beside the output is converted in
    // one job.
    CSegmentedEngine(DriveNamespaceSource drives, CVLCControl& single, unsigned segments,
                     std::vector<std::string> encoders = {}, FreeBytes freeBytes = FreeBytesOf);
    ~CSegmentedEngine() override;
    CSegmentedEngine(const CSegmentedEngine&) = delete;
    CSegmentedEngine& operator=(const CSegmentedEngine&) = delete;

    void addTarget(const std::string& mrl, const std::vector<std::string>& options, int mode,
                   int position) override;
    // A stop keeps what a single pass stopped here would: the pictures converted from the
    // start up to the first stretch not converted to its end, with their sound.
    void stop() override;
    void playlistClear() override;
    // Of the whole job: the video jobs' shares added up, held back by the sound job's.
    float Position() override;
    std::int32_t Time() override;
    // Running while any job converts. A job that failed fails the whole: the jobs after it in
    // the stream are stopped, those before it convert on, and what they converted is joined
    // as a single pass that failed there would have left it. Once none converts the parts are
    // joined on a thread of their own, and the whole runs on until the join is done.
    JobOutcome Outcome() override;
    std::string Reason() override;
    // The single engine's end event for a chain that is not split; for a split one, a single
    // call once the whole has ended: every part converted and joined, or one of them failed and
    // what came before it joined.
    // Not called for a job that stop ended.
    void SetEndListener(const std::function<void()>& ended) override;

    // For every job from the next addTarget on, the single engine's included.
    void SetBlockSourceDecorator(BlockSourceDecorator decorate);
    // Whether the last addTarget was split.
    bool Split() const { return split_; }

    // How many stretches from the first have been converted to their ends.
    std::size_t StretchesConverted() const;
    // Whether the sound job has converted the whole disc's sound.
    bool SoundConverted() const {
        return parts_.size() > segments_ && parts_[segments_] == Part::Converted;
    }

  private:
    // Where each job stands, as this engine last heard it: a job it stopped itself reports
    // Ended afterwards, which would pass for a part converted to its end.
    enum class Part { Converting, Converted, Failed, Halted };

    void StopJobs();
    void RemoveParts();
    JobOutcome Settle();
    // A failed job's end: the video jobs its failure leaves without use are stopped.
    void PartFailed(std::size_t job, JobOutcome outcome);
    void Halt(std::size_t job);
    // The parts of a job that converted to its end, and of one that did not: what it
    // converted from the start.
    JoinParts FinishedParts() const;
    JoinParts UnfinishedParts() const;
    // The join runs on a thread of its own; its end, heard on the window thread, settles the
    // whole's outcome and is the whole's end event.
    void StartJoin(JoinParts parts);
    // Waits for a join under way.
    void FinishJoin();
    void OnJobEnded();

    DriveNamespaceSource drives_;
    CVLCControl& single_;
    unsigned segments_;
    std::vector<std::string> encoders_;
    FreeBytes freeBytes_;
    BlockSourceDecorator decorate_;
    bool split_ = false;
    bool stopped_ = false;
    std::vector<std::unique_ptr<CVLCControl>> jobs_;  // the video parts', then the sound's
    std::vector<Part> parts_;                         // of each job
    std::optional<JobOutcome> failure_;               // of the job that failed first
    std::size_t failedAt_ = 0;                        // that job
    float soundReached_ = 0;  // the share of the stream the sound job last said it converted
    std::vector<float> lastPosition_;
    std::vector<std::int32_t> lastTime_;
    JoinParts join_;
    std::string partsFolder_;  // native; empty when none
    std::optional<JobOutcome> outcome_;
    std::string reason_;
    std::function<void()> ended_;
    bool endHeard_ = false;           // the listener has heard the end of the last addTarget
    unsigned generation_ = 0;         // counts addTargets: an end posted for an older one is void
    std::thread joiner_;              // the join under way
    std::string joinError_;           // its result: written by it, read once it has ended
    std::unique_ptr<QObject> relay_;  // on the window thread; runs the posted end
};

}  // namespace zentavo
