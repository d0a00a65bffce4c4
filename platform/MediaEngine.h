// The media engine: five operations through which the program converts a disc.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentavo {

// Why an engine call failed: the number "Error Occur %d" shows. They lie above the system's
// error numbers, so that a leftover code of an unrelated call is never taken for one.
enum class EngineFailure : std::uint32_t {
    Unknown = 0,            // the system's last error code is shown instead
    CannotStart = 9001,     // the engine itself could not be made
    AddressRefused = 9002,  // the disc's address names no drive, or the engine refused it
    ChainRefused = 9003,    // the chain text, or its output path, is not one the engine takes
    CannotPlay = 9004,      // the engine took the job but could not start it
};

// A failing engine call; the rip planner catches it around each of its steps.
class EngineError : public std::runtime_error {
  public:
    explicit EngineError(const std::string& reason, EngineFailure failure = EngineFailure::Unknown)
        : std::runtime_error(reason), failure_(failure) {}
    EngineFailure Failure() const { return failure_; }

  private:
    EngineFailure failure_;
};

// How the engine's current or last item ended. The engine's end of an item says nothing about
// what was written: a full disk or an unreadable disc ends it the same way, so the engine tells
// those apart itself.
enum class JobOutcome {
    Running,       // still converting
    Ended,         // the engine ended it without an error, or it was stopped
    ReadError,     // the disc could not be read to the end
    WriteError,    // the output could not be created or written (no space, no permission)
    MissingCodec,  // the chain names an encoder or muxer the engine does not have
    Failed,        // the engine reported an error without a reason it names
};

inline constexpr int kAddTargetReplaceAndPlay = 10;
inline constexpr int kPlaylistEnd = -666;

class IMediaEngine {
  public:
    virtual ~IMediaEngine() = default;
    // Starts converting mrl with the given item options (the chain text) at once.
    virtual void addTarget(const std::string& mrl, const std::vector<std::string>& options,
                           int mode, int position) = 0;
    virtual void stop() = 0;
    virtual void playlistClear() = 0;
    // Fraction done of the current item; below 0 when nothing is being converted.
    virtual float Position() = 0;
    // Whole seconds into the current item; below 0 when nothing is being converted.
    virtual std::int32_t Time() = 0;
    // How the item of the last addTarget ended, or Running while it converts; it stays what it
    // is through stop and playlistClear until the next addTarget.
    virtual JobOutcome Outcome() = 0;
    // The engine's own words on why that item failed (the message that decided its outcome);
    // empty when it ended well or the engine said nothing that tells. Kept as long as Outcome.
    virtual std::string Reason() = 0;

    // Hears the end of every item from now on, whether it converted or failed, on the thread
    // that calls the engine, once Position and Time read as ended; each call replaces the
    // listener before, an empty one hears nothing. Without it the end shows only at the next
    // progress poll, a second late per job. An engine without an end event of its own keeps
    // this default and is polled.
    virtual void SetEndListener(const std::function<void()>& /*ended*/) {}
};

}  // namespace zentavo
