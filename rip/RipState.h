// The bookkeeping of one rip, shared by the planner, the progress poll and the after-rip actions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/MediaEngine.h"
#include "rip/RipReport.h"

namespace zentavo {

inline constexpr const char* kDefaultOutputFolder = "C:\\Converted Videos";
inline constexpr std::uint32_t kProgressTimerId = 2;
inline constexpr std::uint32_t kProgressTimerPeriodMs = 1000;

// A rip converts the disc as one job; its number once composed.
inline constexpr std::int32_t kOnlyJob = 1;
// jobNumber, jobCount and convertedCount once the main window has closed.
inline constexpr std::int32_t kWindowClosed = -1;
// Failed attempts repeated without a question: four attempts in all (counter 0 to 3).
inline constexpr std::int16_t kSilentRetries = 3;
// retryCount after the user answered Try Again: five more attempts run before the question
// comes back, and the overwrite question comes back once on the way (the counter passes 0).
inline constexpr std::int16_t kRetryAfterTryAgain = -1;

// Partial and incomplete names are looked for this far beside one final name.
inline constexpr int kFreeNameLimit = 9999;

// Where a rip stands, as the job number tells it.
enum class RipPhase {
    Closed,    // the main window has closed; a later start begins afresh
    Idle,      // no job composed yet
    Running,   // the job is composed, in the engine, or being repeated
    Complete,  // the job was counted or given up: the next StartNextJob finishes the rip
};

struct RipState {
    std::int32_t jobNumber = 0;  // counts from 1; above kOnlyJob the rip is complete
    std::int32_t jobCount = 0;
    std::int32_t convertedCount = 0;
    std::int16_t retryCount = 0;  // failed attempts of the current job
    bool ripActive = false;       // also arms the after-rip actions
    bool previewEnabled = false;
    bool progressSeen = false;  // the engine reported progress during this attempt
    // How the engine ended the last attempt: what Finish leaves of its file depends on it.
    JobOutcome attemptOutcome = JobOutcome::Running;
    std::uint32_t progressTimer = 0;  // timer id while the progress timer runs, else 0
    std::string outputFolder;         // kDefaultOutputFolder once the main window is initialised
    std::string currentJobTarget;     // output path of the job handed to the engine
    // Where the engine writes the current job until it converted; empty once settled.
    std::string currentJobPartial;

    RipPhase Phase() const {
        if (jobNumber < 0) return RipPhase::Closed;
        if (jobNumber == 0) return RipPhase::Idle;
        return jobNumber > kOnlyJob ? RipPhase::Complete : RipPhase::Running;
    }
};

}  // namespace zentavo
