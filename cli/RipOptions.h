// zentavo-rip's command line: which disc and which part of it, which container, where to, and
// the answer to the overwrite question. Options are for one run: nothing of them is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "titles/PartChoice.h"

namespace zentavo {

// Exit codes: 0 only when the disc was converted.
inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;  // given up: the engine failed, or Finish was answered
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoDisc = 3;
inline constexpr int kExitOtherCopy = 4;  // Ripper or another zentavo-rip runs
inline constexpr int kExitNoHome = 5;     // HOME names no home folder for the output
inline constexpr int kExitInterrupted = 130;

enum class OverwriteAnswer { Ask, Yes, No };

struct RipOptions {
    char drive = 0;      // a drive letter in upper case; 0: every drive is searched
    std::string folder;  // native folder holding VIDEO_TS, or VIDEO_TS itself
    std::optional<std::int32_t> container;  // index into ContainerTable
    std::string output;                     // native output folder; empty: the program's own
    OverwriteAnswer overwrite = OverwriteAnswer::Ask;
    // A title, its chapters and angle, or the main feature; empty: the stored choice.
    PartRequest part;
    bool list = false;  // the disc's titles are printed, nothing is converted
    bool help = false;
};

struct ParsedOptions {
    std::optional<RipOptions> options;  // nothing when the command line is wrong
    std::string error;                  // why, for the usage message
};

// args without the program's name. Options take their value as the next argument or after '='.
ParsedOptions ParseRipOptions(const std::vector<std::string>& args);

// A ContainerTable display name ("MP4", "mpeg ts": case does not count) or an index.
std::optional<std::int32_t> ContainerOf(std::string_view nameOrIndex);

std::string UsageText(std::string_view program);

}  // namespace zentavo
