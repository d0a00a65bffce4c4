// Every text the windows show keeps a contrast of 4.5:1 to its ground (WCAG AA): the pairs of
// the movies' palette as the movies and the shared controls use them, and the colours of the
// main window's tree, list and their labels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/qt/QtCatalogueViews.h"

namespace zentavo {
namespace {

constexpr double kTextContrast = 4.5;

// The palette's colours by name, read from its QML: `readonly property color name: "#rrggbb"`,
// or the name of another colour.
std::map<std::string, unsigned> ReadPalette() {
    std::ifstream file(ZENTAVO_SOURCE_DIR "/resources/ZentavoLook/Palette.qml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string qml = text.str();
    std::map<std::string, unsigned> colours;
    std::map<std::string, std::string> aliases;
    const std::regex line(R"re(property color (\w+): (?:"#([0-9a-fA-F]{6})"|(\w+)))re");
    for (auto it = std::sregex_iterator(qml.begin(), qml.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        if (m[2].matched)
            colours[m[1]] = static_cast<unsigned>(std::stoul(m[2], nullptr, 16));
        else
            aliases[m[1]] = m[3];
    }
    for (const auto& [name, target] : aliases)
        if (colours.count(target)) colours[name] = colours[target];
    return colours;
}

double Channel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
    return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) +
           0.0722 * Channel(rgb & 0xFF);
}

double Contrast(unsigned a, unsigned b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastTest, TheFormulaGivesWcagFigures) {
    EXPECT_NEAR(Contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
    // The old ground of the tree: yellow on it fell short.
    EXPECT_NEAR(Contrast(0xFFCC00, 0x974A8D), 3.77, 0.01);
}

struct Pair {
    const char* text;
    const char* ground;
    const char* where;
};

// Where each text colour is shown on which ground.
const Pair kPairs[] = {
    {"text", "ground", "headings, the About text, the output folder"},
    {"soft", "ground", "labels, the status line"},
    {"dim", "ground", "times, the About subtitle"},
    {"yellow", "ground", "the converted status, Show in folder"},
    {"yellowDown", "ground", "Show in folder while pressed"},
    {"stop", "ground", "a stopped or failed rip"},
    {"text", "strip", "window titles"},
    {"dim", "strip", "the title's subtitle"},
    {"dim", "stripTop", "the title's subtitle"},
    {"text", "stripTop", "window titles"},
    {"text", "band", "the disc facts' heading"},
    {"soft", "band", "the disc facts' labels and an absent value"},
    {"yellow", "band", "the disc facts' values"},
    {"text", "tile", "button and tile labels"},
    {"text", "tileLow", "button and tile labels"},
    {"soft", "tile", "a tile's detail"},
    {"soft", "tileLow", "a tile's detail"},
    {"yellow", "tile", "a checked flat button"},
    {"text", "tileHover", "a hovered button"},
    {"soft", "tileHover", "a hovered option or tile"},
    {"dim", "tileHover", "the preview switch's Off when hovered"},
    {"dim", "groundLow", "the preview switch's Off, a disabled drop-down"},
    {"soft", "groundLow", "the preview switch's second line"},
    {"text", "tileDown", "a pressed button"},
    {"dim", "tileDown", "the preview switch's Off when pressed"},
    {"ink", "yellow", "the accent tile and button"},
    {"ink", "yellowLow", "the accent tile and button"},
    {"ink", "yellowHigh", "the accent tile hovered"},
    {"text", "panel", "an option that is on"},
    {"soft", "panel", "settings labels"},
    {"yellow", "panel", "a group's heading"},
    {"text", "well", "a drop-down's value, the tip"},
    {"dim", "well", "no folder chosen"},
    {"yellow", "ground", "a drop-down's current entry"},
    {"text", "close", "a close button under the mouse"},
};

TEST(ContrastTest, EveryPaletteTextReadsOnItsGround) {
    const auto palette = ReadPalette();
    ASSERT_FALSE(palette.empty());
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.text) + " on " + pair.ground + ": " + pair.where);
        ASSERT_TRUE(palette.count(pair.text));
        ASSERT_TRUE(palette.count(pair.ground));
        EXPECT_GE(Contrast(palette.at(pair.text), palette.at(pair.ground)), kTextContrast);
    }
}

TEST(ContrastTest, TheTreeAndListReadOnTheBand) {
    const auto palette = ReadPalette();
    ASSERT_TRUE(palette.count("band"));
    // The views lie on the movie's band and share its purple.
    EXPECT_EQ(palette.at("band"), kViewBackground);
    EXPECT_GE(Contrast(kViewText, kViewBackground), kTextContrast);
    EXPECT_GE(Contrast(kLabelText, kViewBackground), kTextContrast);
    EXPECT_GE(Contrast(kHighlightText, kHighlight), kTextContrast);
}

}  // namespace
}  // namespace zentavo
