// A media engine for tests: records every call, hands out scripted progress readings per
// submitted item and throws EngineError from the operations it is told to fail.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/MediaEngine.h"
#include "tests/support/FakeRipServices.h"

namespace zentavo::test {

class FakeMediaEngine final : public IMediaEngine {
  public:
    enum class Operation { AddTarget, Stop, PlaylistClear, Position, Time };
    struct Call {
        Operation operation;
        std::string mrl;                   // addTarget only
        std::vector<std::string> options;  // addTarget only
        int mode = 0;
        int position = 0;
    };
    // One poll: the progress timer reads Time, then Position.
    struct Reading {
        float position;
        std::int32_t time;
    };

    // The readings of the next item that addTarget starts, one per poll; the last one repeats
    // until stop or playlistClear. Once its readings say it has ended (or it is stopped), the
    // item's outcome is end. An item started without a script ends at once, failed.
    void ScriptItem(std::vector<Reading> readings, JobOutcome end = JobOutcome::Ended);
    // The next count calls of operation throw EngineError (they are recorded all the same).
    void FailNext(Operation operation, int count = 1,
                  EngineFailure failure = EngineFailure::Unknown);

    void addTarget(const std::string& mrl, const std::vector<std::string>& options, int mode,
                   int position) override;
    void stop() override;
    void playlistClear() override;
    float Position() override;
    std::int32_t Time() override;
    JobOutcome Outcome() override;
    // What the engine says of a failed item: reason, once its outcome is not Ended.
    std::string Reason() override {
        return Outcome() == JobOutcome::Ended || Outcome() == JobOutcome::Running ? std::string()
                                                                                  : reason;
    }
    std::string reason;

    // The engine's end event: the listener is kept, and heard only where the test ends the
    // item with End, as an engine with an end event of its own would tell it.
    void SetEndListener(const std::function<void()>& ended) override { listener = ended; }
    std::function<void()> listener;
    // The current item ends now: its readings say so from here on, and the listener hears it
    // when heard is true (an engine without an end event says nothing).
    void End(bool heard = true);

    // Where the engine writes: each addTarget creates (or empties and refills) the chain's
    // url= file there with writeSize zero bytes, as the real engine opens its output first.
    // Null: nothing is written.
    FakeOutputFiles* writes = nullptr;
    std::uint64_t writeSize = 4096;
    // Instead of writes: called with the url= path and writeSize, for output files elsewhere.
    std::function<void(const std::string& path, std::uint64_t size)> writeFile;

    std::vector<Call> calls;
    // Calls of one operation, in order.
    std::vector<Call> CallsOf(Operation operation) const;
    // Whether an item is in the engine: from addTarget until stop or playlistClear.
    bool holdsItem = false;

  private:
    void Record(Call call);
    const Reading& Current() const;
    void ReadingRead(bool time);

    struct Script {
        std::vector<Reading> readings;
        JobOutcome end;
    };
    std::deque<Script> scripts_;
    JobOutcome end_ = JobOutcome::Ended;
    std::deque<Reading> readings_;
    bool timeRead_ = false;
    bool positionRead_ = false;
    std::map<Operation, int> failures_;
    EngineFailure failure_ = EngineFailure::Unknown;
};

}  // namespace zentavo::test
