// Scripted readings and recorded calls of the fake media engine.
#include "tests/support/FakeMediaEngine.h"

namespace zentavo::test {

namespace {

// Plays scripted progress back to whoever polls the engine and logs the calls made. addTarget
// takes the oldest script off the queue and makes its readings current; Time and Position then
// step through them, and Outcome judges the current one. With no readings left, the idle pair
// below is current, which reads as an ended item. Commands and polls go through Record first, so a
// scripted failure throws before the current item is touched.
constexpr FakeMediaEngine::Reading kIdle{-1.0f, -1};

}  // namespace

void FakeMediaEngine::ScriptItem(std::vector<Reading> readings, JobOutcome end) {
    scripts_.push_back({std::move(readings), end});
}

// Counts add up per operation, but the failure kind is shared: a later call with another kind also
// changes what the failures still pending throw.
void FakeMediaEngine::FailNext(Operation operation, int count, EngineFailure failure) {
    failures_[operation] += count;
    failure_ = failure;
}

void FakeMediaEngine::Record(Call call) {
    const Operation operation = call.operation;
    // Logged before the failure check, so a call that throws still shows up in calls.
    calls.push_back(std::move(call));
    auto failing = failures_.find(operation);
    if (failing != failures_.end() && failing->second > 0) {
        --failing->second;
        throw EngineError("scripted engine failure", failure_);
    }
}

void FakeMediaEngine::addTarget(const std::string& mrl, const std::vector<std::string>& options,
                                int mode, int position) {
    Record({Operation::AddTarget, mrl, options, mode, position});
    readings_.clear();
    // Holds when no script is queued: the readings stay empty, so Outcome reports Failed at once.
    end_ = JobOutcome::Failed;
    if (!scripts_.empty()) {
        readings_.assign(scripts_.front().readings.begin(), scripts_.front().readings.end());
        end_ = scripts_.front().end;
        scripts_.pop_front();
    }
    // A reading half read under the previous item must not count towards the first one of this
    // item.
    timeRead_ = positionRead_ = false;
    holdsItem = true;
    if ((writes || writeFile) && !options.empty()) {
        const std::string& chain = options.front();
        const std::size_t url = chain.find("url=\"");
        // The 5 is the length of url=" and the path runs to the next quote. Without url= or a
        // closing quote, end is npos and no file is written.
        const std::size_t end = url == std::string::npos ? url : chain.find('"', url + 5);
        if (end != std::string::npos) {
            const std::string path = chain.substr(url + 5, end - url - 5);
            if (writes)
                writes->AddFile(path, writeSize);
            else
                writeFile(path, writeSize);
        }
    }
}

void FakeMediaEngine::stop() {
    Record({Operation::Stop, {}, {}, 0, 0});
    readings_.clear();
}

void FakeMediaEngine::playlistClear() {
    Record({Operation::PlaylistClear, {}, {}, 0, 0});
    readings_.clear();
    holdsItem = false;
}

void FakeMediaEngine::End(bool heard) {
    readings_.clear();
    timeRead_ = positionRead_ = false;
    if (heard && listener) {
        // Called through a copy, since the listener may set another one while it runs and would
        // destroy the function being executed.
        const std::function<void()> ended = listener;
        ended();
    }
}

const FakeMediaEngine::Reading& FakeMediaEngine::Current() const {
    return readings_.empty() ? kIdle : readings_.front();
}

// A reading is used up once both of its values have been read; the last one stays.
void FakeMediaEngine::ReadingRead(bool time) {
    (time ? timeRead_ : positionRead_) = true;
    // Reading Time twice gives the same value twice; only a Time and a Position together, in
    // either order, move on.
    if (!timeRead_ || !positionRead_) return;
    timeRead_ = positionRead_ = false;
    if (readings_.size() > 1) readings_.pop_front();
}

float FakeMediaEngine::Position() {
    Record({Operation::Position, {}, {}, 0, 0});
    // Copied before ReadingRead, which may pop the reading that Current refers to.
    const float position = Current().position;
    ReadingRead(false);
    return position;
}

std::int32_t FakeMediaEngine::Time() {
    Record({Operation::Time, {}, {}, 0, 0});
    const std::int32_t time = Current().time;
    ReadingRead(true);
    return time;
}

JobOutcome FakeMediaEngine::Outcome() {
    const Reading& now = Current();
    // Both values must be negative: a reading of position -1 and time 500 still counts as running.
    const bool ended = now.position < 0.0f && now.time < 0;
    return ended ? end_ : JobOutcome::Running;
}

std::vector<FakeMediaEngine::Call> FakeMediaEngine::CallsOf(Operation operation) const {
    std::vector<Call> out;
    for (const Call& call : calls)
        if (call.operation == operation) out.push_back(call);
    return out;
}

}  // namespace zentavo::test
