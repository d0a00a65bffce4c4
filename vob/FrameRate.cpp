// Picture rates of a disc's video.
#include "vob/FrameRate.h"

namespace zentavo {

std::string FrameRate::Text() const {
    if (denominator == 1) return std::to_string(numerator);
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::optional<FrameRate> TvSystemRate(unsigned videoFormat) {
    if (videoFormat == 0) return FrameRate{30000, 1001};
    if (videoFormat == 1) return FrameRate{25, 1};
    return std::nullopt;
}

bool CarriesPulldown(const std::uint8_t* bytes, std::size_t size) {
    std::size_t pictures = 0;
    std::size_t repeating = 0;
    // A picture coding extension: start code 00 00 01 B5, identifier 8 in the next high nibble;
    // repeat_first_field is bit 1 of its fourth byte.
    for (std::size_t i = 0; i + 8 <= size; ++i) {
        if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1 || bytes[i + 3] != 0xb5)
            continue;
        if ((bytes[i + 4] >> 4) != 8) continue;
        ++pictures;
        if (bytes[i + 7] & 0x02) ++repeating;
    }
    return pictures >= 8 && repeating * 3 >= pictures;
}

}  // namespace zentavo
