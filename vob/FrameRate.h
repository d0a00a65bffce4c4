// The picture rate of a disc's video: from its title set's TV system, and for NTSC from the
// pictures' own coding extensions, which alone tell a film with pulldown flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zentavo {

// A picture rate as a fraction, "30000/1001" or "25" in the engine's spelling.
struct FrameRate {
    unsigned numerator = 0;
    unsigned denominator = 1;

    std::string Text() const;
    bool operator==(const FrameRate&) const = default;
};

// The rate a DVD's title set plays at from the TV system of its titles' video attributes: 525
// lines are 30000/1001 pictures a second, 625 lines 25. Nothing for the reserved codes.
std::optional<FrameRate> TvSystemRate(unsigned videoFormat);

// Whether the MPEG-2 video in these bytes of a program stream is a film stored for 525 lines
// with pulldown flags: pictures of 24000/1001 a second, each marked to be shown for two or
// three fields. An NTSC disc says so nowhere else: the video attributes' film bit is defined for
// 625 lines only. Judged by the pictures' coding extensions: at least 8 pictures, a third of them
// or more repeating their first field.
bool CarriesPulldown(const std::uint8_t* bytes, std::size_t size);

// The film rate of a disc that carries pulldown.
inline constexpr FrameRate kFilmRate{24000, 1001};

}  // namespace zentavo
