// The chain's additions for the disc's attributes, in libvlc 3's chain syntax.
#include "rip/vlc/StreamOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace zentavo {

namespace {

constexpr std::string_view kTranscode = ":sout=#transcode{";

// The value of key= among the transcoder's options (up to its closing brace); none when absent.
std::optional<std::string> TranscodeValue(std::string_view options, std::string_view key) {
    std::size_t at = 0;
    while (at < options.size()) {
        std::size_t end = options.find(',', at);
        if (end == std::string_view::npos) end = options.size();
        const std::string_view entry = options.substr(at, end - at);
        if (entry.size() > key.size() && entry.substr(0, key.size()) == key &&
            entry[key.size()] == '=')
            return std::string(entry.substr(key.size() + 1));
        at = end + 1;
    }
    return std::nullopt;
}

// A scaled side, even as the encoders want it, and never below 16.
unsigned Scaled(unsigned side, double scale) {
    return std::max(16u, 2 * unsigned(std::lround(side * scale / 2)));
}

}  // namespace

std::string LanguageStages(const DiscAttributes& attributes) {
    std::string stages;
    for (const AudioLanguage& language : attributes.languages) {
        const auto found =
            std::find(attributes.streams.begin(), attributes.streams.end(), language.stream);
        if (found == attributes.streams.end()) continue;
        const auto id = found - attributes.streams.begin();
        stages += "setlang{id=" + std::to_string(id) + ",lang=" + language.code + "}:";
    }
    return stages;
}

std::string WithDiscAttributes(const std::string& option, const DiscAttributes& attributes) {
    if (option.rfind(kTranscode, 0) != 0) return option;
    const std::size_t open = kTranscode.size();
    const std::size_t close = option.find('}', open);
    if (close == std::string::npos) return option;
    const std::string_view options = std::string_view(option).substr(open, close - open);

    std::string size;
    const std::optional<std::string> scaleText = TranscodeValue(options, "scale");
    if (attributes.picture && scaleText && !TranscodeValue(options, "width") &&
        !TranscodeValue(options, "height") && !TranscodeValue(options, "venc")) {
        char* end = nullptr;
        const double scale = std::strtod(scaleText->c_str(), &end);
        if (end && *end == '\0' && scale > 0 && scale <= 16) {
            const DiscPicture& picture = *attributes.picture;
            const unsigned height = Scaled(picture.height, scale);
            if (!picture.wide && TranscodeValue(options, "vcodec") == "mp1v") {
                // MPEG-1 names a pixel's shape from a short table that holds neither 4:3 shape
                // of a DVD (8:9, 16:15): its encoder takes the nearest, 2.5 % too wide. Square
                // pixels are in the table; libavcodec is told them itself, since libvlc would
                // hand it a shape for the new size that stretches the wrong way.
                size = "width=" + std::to_string(2 * ((height * 4 / 3 + 1) / 2)) +
                       ",height=" + std::to_string(height) + ",venc=avcodec{options={aspect=1/1}},";
            } else {
                // libvlc 3 rounds a scaled width to a multiple of 16 and takes the height from
                // the rounded width, and gives the picture a pixel shape that no longer matches
                // its size (1.764 for 1.778 at half size): a width and height in the disc's
                // own proportion keep the shape.
                size = "width=" + std::to_string(Scaled(picture.width, scale)) +
                       ",height=" + std::to_string(height) + ",";
            }
        }
    }
    return ":sout=#" + LanguageStages(attributes) + "transcode{" + size + option.substr(open);
}

}  // namespace zentavo
