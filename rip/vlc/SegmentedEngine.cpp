// The split of a chain into parts, the jobs that convert them and the join at their end.
#include "rip/vlc/SegmentedEngine.h"

#include <QLoggingCategory>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include <sys/statvfs.h>

#include "platform/linux/NativeOutputFiles.h"
#include "rip/vlc/DiscReader.h"

namespace zentavo {

Q_LOGGING_CATEGORY(lcSegments, "zentavo.engine.segments", QtWarningMsg)

namespace {

constexpr std::string_view kHead = ":sout=#transcode{";
constexpr std::string_view kStandard = "}:standard{access=file,mux=";
constexpr std::string_view kUrl = ",url=\"";

// The encoders libvlc 3 runs on one thread (its libavcodec encoders take no threads) that the
// joinable containers take, each checked joined against a single pass; x264 and x265 use every
// core already. (DIV3, WMV and Theora are one-thread encoders too, but codecs.ini offers them
// only in containers the join does not write.)
constexpr std::array kOneThreadEncoders = {"mp1v", "mp2v", "mp4v"};

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsVideoKey(std::string_view key) {
    return key == "vcodec" || key == "vb" || key == "scale" || key == "deinterlace" ||
           key == "width" || key == "height" || key == "fps" || key == "venc";
}

// A native path as a letter path: Z: is the machine's root.
std::string LetterPath(const std::string& native) {
    std::string letter = "Z:";
    for (const char c : native) letter += c == '/' ? '\\' : c;
    return letter;
}

std::string PartChain(const std::string& transcode, const std::string& mux,
                      const std::string& letterPath) {
    return std::string(kHead) + transcode + std::string(kStandard) + mux + std::string(kUrl) +
           letterPath + "\"}";
}

bool IsSoundStream(StreamKey key) {
    if (key >= 0xC0 && key <= 0xDF) return true;  // MPEG audio
    const StreamKey sub = key ^ kPrivateStream1;
    return sub >= 0x80 && sub <= 0xAF;  // AC-3, DTS, LPCM
}

}  // namespace

std::optional<SplitChain> SplitOf(const std::string& option) {
    if (option.rfind(kHead, 0) != 0) return std::nullopt;
    const std::size_t standard = option.find(kStandard);
    if (standard == std::string::npos) return std::nullopt;
    const std::size_t url = option.find(kUrl, standard);
    if (url == std::string::npos || option.size() < url + kUrl.size() + 2 ||
        option.compare(option.size() - 2, 2, "\"}") != 0)
        return std::nullopt;
    SplitChain chain;
    chain.mux = option.substr(standard + kStandard.size(), url - standard - kStandard.size());
    chain.output = option.substr(url + kUrl.size(), option.size() - 2 - url - kUrl.size());
    const std::string parameters = option.substr(kHead.size(), standard - kHead.size());
    if (parameters.find_first_of("{}\"'") != std::string::npos) return std::nullopt;
    std::size_t at = 0;
    while (at <= parameters.size()) {
        std::size_t end = parameters.find(',', at);
        if (end == std::string::npos) end = parameters.size();
        const std::string item = parameters.substr(at, end - at);
        const std::string key = item.substr(0, item.find('='));
        std::string& side = IsVideoKey(key) ? chain.video : chain.sound;
        if (!item.empty()) side += (side.empty() ? "" : ",") + item;
        if (key == "vcodec") chain.videoCodec = Lower(item.substr(item.find('=') + 1));
        at = end + 1;
    }
    const bool oneThread = std::find(kOneThreadEncoders.begin(), kOneThreadEncoders.end(),
                                     chain.videoCodec) != kOneThreadEncoders.end();
    if (!oneThread || chain.sound.find("acodec=") == std::string::npos ||
        !JoinedFormat(Lower(chain.mux)))
        return std::nullopt;
    return chain;
}

std::string VideoPartChain(const SplitChain& chain, const std::string& letterPath) {
    return PartChain(chain.video, chain.mux, letterPath);
}

std::string SoundPartChain(const SplitChain& chain, const std::string& letterPath) {
    // The disc's video goes in as it is, unconverted: it tells the join where the pictures
    // start against the sound. Matroska keeps both on one clock and costs the least to write
    // of the muxers that take any sound (an MPEG TS cut the disc's video in 188-byte packets).
    return PartChain(chain.sound, "mkv", letterPath);
}

unsigned SegmentJobsFor(unsigned cores) {
    if (cores < 4) return 0;
    return std::min(8u, (cores - 1) / 2);
}

unsigned SegmentJobs() {
    return SegmentJobsFor(std::thread::hardware_concurrency());
}

std::vector<std::string> SplitEncoders() {
    return {"mp1v", "mp2v", "mp4v"};
}

std::optional<std::uint64_t> FreeBytesOf(const std::string& folder) {
    struct statvfs held {};
    if (::statvfs(folder.c_str(), &held) != 0) return std::nullopt;
    return std::uint64_t(held.f_bavail) * held.f_frsize;
}

std::uint64_t SplitSpaceFor(std::uint64_t discBytes) {
    // And a margin for the containers' indexes and the sound.
    return 2 * discBytes + std::uint64_t{64} * 1024 * 1024;
}

CSegmentedEngine::CSegmentedEngine(DriveNamespaceSource drives, CVLCControl& single,
                                   unsigned segments, std::vector<std::string> encoders,
                                   FreeBytes freeBytes)
    : drives_(std::move(drives)),
      single_(single),
      segments_(segments),
      encoders_(std::move(encoders)),
      freeBytes_(std::move(freeBytes)),
      relay_(std::make_unique<QObject>()) {}

CSegmentedEngine::~CSegmentedEngine() {
    if (joiner_.joinable()) joiner_.join();
    StopJobs();
    RemoveParts();
}

void CSegmentedEngine::SetBlockSourceDecorator(BlockSourceDecorator decorate) {
    decorate_ = decorate;
    single_.SetBlockSourceDecorator(std::move(decorate));
}

void CSegmentedEngine::StopJobs() {
    for (const std::unique_ptr<CVLCControl>& job : jobs_) job->stop();
}

void CSegmentedEngine::RemoveParts() {
    if (partsFolder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(partsFolder_, ignored);
    partsFolder_.clear();
}

void CSegmentedEngine::addTarget(const std::string& mrl, const std::vector<std::string>& options,
                                 int mode, int position) {
    if (joiner_.joinable()) joiner_.join();
    StopJobs();
    jobs_.clear();
    RemoveParts();
    outcome_.reset();
    failure_.reset();
    parts_.clear();
    soundReached_ = 0;
    reason_.clear();
    stopped_ = false;
    split_ = false;
    endHeard_ = false;
    ++generation_;

    std::optional<SplitChain> chain;
    std::vector<std::string> others;
    for (const std::string& option : options) {
        if (!chain && option.rfind(":sout=", 0) == 0)
            chain = SplitOf(option);
        else
            others.push_back(option);
    }
    const std::unique_ptr<DriveNamespace> drives = drives_();
    std::optional<std::string> folder;
    std::optional<std::string> output;
    std::unique_ptr<CDiscReader> disc;
    if (chain && !encoders_.empty() &&
        std::find(encoders_.begin(), encoders_.end(), chain->videoCodec) == encoders_.end())
        chain.reset();
    if (chain && segments_ >= 2) {
        folder = DiscFolder(*drives, mrl);
        output = ResolveOutputPath(*drives, chain->output);
        if (folder) disc = CDiscReader::Open(*folder);
    }
    // The parts lie beside the output, on its file system, under a name of their own.
    const std::string beside = output ? std::filesystem::path(*output).parent_path().string() : "";
    if (disc && disc->Rate() && output) {
        const std::optional<std::uint64_t> free = freeBytes_ ? freeBytes_(beside) : std::nullopt;
        if (!free || *free < SplitSpaceFor(disc->Size())) {
            qCDebug(lcSegments) << "too little space beside the output for the parts";
            disc.reset();
        }
    }
    if (!disc || !disc->Rate() || !output) {
        single_.addTarget(mrl, options, mode, position);
        return;
    }

    std::string pattern = beside + "/.zentavo-parts-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw EngineError("cannot make a folder for the parts beside " + *output,
                          EngineFailure::ChainRefused);
    partsFolder_ = pattern;
    join_ = JoinParts{};
    join_.output = *output;
    join_.mux = Lower(chain->mux);
    join_.rate = *disc->Rate();
    join_.discHasSound = !disc->Attributes().languages.empty() ||
                         std::any_of(disc->Attributes().streams.begin(),
                                     disc->Attributes().streams.end(), IsSoundStream);
    const std::string extension = join_.mux == "ts" ? ".ts" : "." + join_.mux;
    try {
        for (unsigned k = 0; k <= segments_; ++k) {
            const bool sound = k == segments_;
            auto job = std::make_unique<CVLCControl>(drives_);
            // The muxer takes a stream only until it starts writing, which it does once it
            // holds this long of the stream (by the stream's clock; 1.5 s unless told). The
            // sound's encoder joins it only after its decoder thread has decoded the first
            // sound, while the video, passed through, comes at once: on a busy machine that
            // thread lags well behind the reading, and the sound was refused. Half a minute
            // of the disc's video held in memory is some 30 MB. (The muxer belongs to the
            // engine's instance, not to the item: an item option would not reach it.)
            if (sound) job->SetExtraArguments({"--sout-mux-caching=30000"});
            job->SetBlockSourceDecorator(decorate_);
            job->SetEndListener([this] { OnJobEnded(); });
            std::vector<std::string> jobOptions = others;
            jobOptions.emplace_back(":no-spu");
            std::string part;
            if (sound) {
                part = partsFolder_ + "/sound.mkv";
                // The job that reads the whole disc shows the preview's pictures, to whatever
                // sink the single engine has when each comes (the preview may close meanwhile).
                if (single_.Sink())
                    job->SetPictureSink([this](const QImage& picture) {
                        if (single_.Sink()) single_.Sink()(picture);
                    });
                jobOptions.push_back(SoundPartChain(*chain, LetterPath(part)));
                join_.soundPart = part;
            } else {
                job->SetStreamShare(StreamShare{double(k) / segments_, double(k + 1) / segments_});
                part = partsFolder_ + "/video" + std::to_string(k) + extension;
                jobOptions.emplace_back(":no-audio");
                // The jobs together keep the cores busy: a decoder thread a job is enough.
                jobOptions.emplace_back(":avcodec-threads=1");
                jobOptions.push_back(VideoPartChain(*chain, LetterPath(part)));
                join_.videoParts.push_back(part);
            }
            job->addTarget(mrl, jobOptions, mode, position);
            jobs_.push_back(std::move(job));
        }
    } catch (const EngineError&) {
        StopJobs();
        jobs_.clear();
        RemoveParts();
        throw;
    }
    parts_.assign(jobs_.size(), Part::Converting);
    lastPosition_.assign(segments_, 0.0f);
    lastTime_.assign(segments_, 0);
    split_ = true;
    qCDebug(lcSegments) << "converting as" << segments_ << "video jobs and a sound job";
}

void CSegmentedEngine::stop() {
    if (!split_) {
        single_.stop();
        return;
    }
    if (!outcome_) {
        stopped_ = true;
        // What has ended by now counts as converted; a job that ends as it is stopped would
        // not tell the two apart afterwards.
        if (Settle() == JobOutcome::Running && !joiner_.joinable()) {
            StopJobs();
            // Here and now: the caller takes the file as soon as the engine has stopped.
            const JoinParts parts = UnfinishedParts();
            const std::string error = JoinSegments(parts);
            if (!error.empty()) {
                qCDebug(lcSegments).noquote() << "nothing kept:" << QString::fromStdString(error);
                std::error_code ignored;
                std::filesystem::remove(parts.output, ignored);
            }
            outcome_ = failure_.value_or(JobOutcome::Ended);
            RemoveParts();
        }
        // A join under way is the whole file: it is waited for.
        FinishJoin();
    }
    StopJobs();
}

std::size_t CSegmentedEngine::StretchesConverted() const {
    std::size_t converted = 0;
    while (converted < segments_ && converted < parts_.size() &&
           parts_[converted] == Part::Converted)
        ++converted;
    return converted;
}

void CSegmentedEngine::Halt(std::size_t job) {
    if (parts_[job] != Part::Converting) return;
    jobs_[job]->stop();
    parts_[job] = Part::Halted;
}

void CSegmentedEngine::PartFailed(std::size_t job, JobOutcome outcome) {
    parts_[job] = Part::Failed;
    const bool sound = job == segments_;
    // The reason of the failure earliest in the stream is the whole's.
    if (!failure_ || (!sound && job < failedAt_)) {
        failure_ = outcome;
        failedAt_ = job;
        reason_ = jobs_[job]->Reason();
    }
    // The stretches after a failed one, or those the sound never reached, are not kept: a
    // single pass would not have come to them.
    for (std::size_t k = 0; k < segments_; ++k)
        if (sound ? double(k) / segments_ >= double(soundReached_) : k > job) Halt(k);
}

JoinParts CSegmentedEngine::UnfinishedParts() const {
    JoinParts parts = join_;
    parts.unfinished = true;
    parts.videoParts.clear();
    parts.videoSeconds.clear();
    for (std::size_t k = 0; k < segments_; ++k) {
        parts.videoParts.push_back(join_.videoParts[k]);
        if (parts_[k] != Part::Converted) {
            parts.videoSeconds.emplace_back();
            break;
        }
        parts.videoSeconds.push_back(jobs_[k]->StretchSeconds());
    }
    return parts;
}

void CSegmentedEngine::playlistClear() {
    if (!split_) {
        single_.playlistClear();
        return;
    }
    stop();
    for (const std::unique_ptr<CVLCControl>& job : jobs_) job->playlistClear();
}

JobOutcome CSegmentedEngine::Settle() {
    if (outcome_) return *outcome_;
    if (joiner_.joinable()) return JobOutcome::Running;
    for (std::size_t k = 0; k < jobs_.size(); ++k) {
        if (parts_[k] != Part::Converting) continue;
        const JobOutcome outcome = jobs_[k]->Outcome();
        if (outcome == JobOutcome::Ended)
            parts_[k] = Part::Converted;
        else if (outcome != JobOutcome::Running)
            PartFailed(k, outcome);
    }
    if (std::find(parts_.begin(), parts_.end(), Part::Converting) != parts_.end())
        return JobOutcome::Running;
    for (const std::unique_ptr<CVLCControl>& job : jobs_) job->stop();  // the parts closed
    // One part lost is the whole lost, but what came before it is kept.
    StartJoin(failure_ ? UnfinishedParts() : FinishedParts());
    return JobOutcome::Running;
}

JoinParts CSegmentedEngine::FinishedParts() const {
    JoinParts parts = join_;
    parts.videoSeconds.clear();
    for (std::size_t k = 0; k + 1 < jobs_.size(); ++k) {
        parts.videoSeconds.push_back(jobs_[k]->StretchSeconds());
        // A stretch that ends before the last met a cut, or the stream ended in it.
        if (k + 2 < jobs_.size() && !parts.videoSeconds.back())
            qCDebug(lcSegments) << "stretch" << k << "ran to the stream's end";
    }
    return parts;
}

void CSegmentedEngine::StartJoin(JoinParts parts) {
    // The join reads and writes the whole file (half a second for ten minutes of a disc): the
    // window goes on meanwhile, and the job runs until it is done.
    const unsigned generation = generation_;
    joiner_ = std::thread([this, parts = std::move(parts), generation] {
        joinError_ = JoinSegments(parts);
        QMetaObject::invokeMethod(
            relay_.get(),
            [this, generation] {
                if (generation != generation_ || !joiner_.joinable()) return;
                FinishJoin();
                if (stopped_ || endHeard_) return;
                endHeard_ = true;
                // A copy: the listener may replace itself.
                if (const std::function<void()> ended = ended_) ended();
            },
            Qt::QueuedConnection);
    });
}

void CSegmentedEngine::FinishJoin() {
    if (!joiner_.joinable()) return;
    joiner_.join();
    if (failure_) {
        if (!joinError_.empty())
            qCDebug(lcSegments).noquote() << "nothing kept:" << QString::fromStdString(joinError_);
        outcome_ = failure_;
    } else if (joinError_.empty()) {
        outcome_ = JobOutcome::Ended;
    } else {
        qCWarning(lcSegments).noquote() << QString::fromStdString(joinError_);
        reason_ = joinError_;
        outcome_ = JobOutcome::WriteError;
    }
    RemoveParts();
}

void CSegmentedEngine::SetEndListener(const std::function<void()>& ended) {
    ended_ = ended;
    single_.SetEndListener(ended);
}

void CSegmentedEngine::OnJobEnded() {
    // Each job's end event comes after that job's item was stopped and its part closed; the
    // whole has ended once none runs, and Settle then starts the join, whose end is the
    // whole's.
    if (split_ && !stopped_) Settle();
}

float CSegmentedEngine::Position() {
    if (!split_) return single_.Position();
    if (outcome_ || Settle() != JobOutcome::Running) return -1.0f;
    float video = 0;
    for (std::size_t k = 0; k < lastPosition_.size(); ++k) {
        const float position = jobs_[k]->Position();
        // A job that has ended holds its whole share; one stopped holds what it had.
        if (position >= 0)
            lastPosition_[k] = position;
        else if (parts_[k] == Part::Converted)
            lastPosition_[k] = 1.0f / float(segments_);
        video += lastPosition_[k];
    }
    const float sound = jobs_.back()->Position();
    if (sound >= 0) soundReached_ = sound;
    return std::min(video, sound >= 0 ? sound : 1.0f);
}

std::int32_t CSegmentedEngine::Time() {
    if (!split_) return single_.Time();
    if (outcome_ || Settle() != JobOutcome::Running) return -1;
    std::int32_t seconds = 0;
    for (std::size_t k = 0; k < lastTime_.size(); ++k) {
        const std::int32_t time = jobs_[k]->Time();
        if (time >= 0) lastTime_[k] = time;
        seconds += lastTime_[k];
    }
    return seconds;
}

JobOutcome CSegmentedEngine::Outcome() {
    return split_ ? Settle() : single_.Outcome();
}

std::string CSegmentedEngine::Reason() {
    return split_ ? reason_ : single_.Reason();
}

}  // namespace zentavo
