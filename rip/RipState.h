// The bookkeeping of one rip, shared by the planner, the progress poll and the after-rip actions.
#pragma once

#include <cstdint>
#include <string>

namespace zentavo {

inline constexpr const char* kDefaultOutputFolder = "C:\\Converted Videos";
inline constexpr std::uint32_t kProgressTimerId = 2;
inline constexpr std::uint32_t kProgressTimerPeriodMs = 1000;

struct RipState {
    std::int32_t jobNumber = 0;  // counts from 1; above 1 the rip is complete
    std::int32_t jobCount = 0;
    std::int32_t convertedCount = 0;
    std::int16_t retryCount = 0;  // failed attempts of the current job
    bool ripActive = false;       // also arms the after-rip actions
    bool previewEnabled = false;
    bool progressSeen = false;        // the engine reported progress during this attempt
    std::uint32_t progressTimer = 0;  // timer id while the progress timer runs, else 0
    std::string outputFolder;         // kDefaultOutputFolder once the main window is initialised
    std::string currentJobTarget;     // output path of the job handed to the engine
};

}  // namespace zentavo
