// The media engine: five operations through which the program converts a disc.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentavo {

// A failing engine call; the rip planner catches it around each of its steps.
class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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
};

}  // namespace zentavo
