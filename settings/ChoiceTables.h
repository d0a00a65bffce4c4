// The built-in choice tables of the encoding settings: every user choice is a zero-based index
// into one of them, stored as text and turned back into the value the engine receives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentavo {

// Decimal value of a table entry: the leading digits for the integer tables ("1024" gives 1024),
// with a fraction after a dot for the scale table ("0.25" gives 0.25); no leading digit gives 0.
double TableValue(std::string_view entry);

// One ordered, fixed list of entry texts with the entry a first run starts from.
struct ChoiceTable {
    std::span<const std::string_view> entries;
    std::size_t defaultIndex;

    std::size_t Count() const { return entries.size(); }
    // The entry at index. A stored index can be damaged or edited by hand, so an index outside
    // the table yields the table's default entry rather than reading past it.
    std::string_view Entry(std::size_t index) const {
        return index < entries.size() ? entries[index] : entries[defaultIndex];
    }
    // Index to value: the entry whose index is the leading decimal digits of indexText.
    std::string_view EntryFor(std::string_view indexText) const;
    // The chosen entry of an integer table as a number (bit rates, channels, sample rates).
    std::int32_t IntegerFor(std::string_view indexText) const;
    // The chosen entry of the scale table as a number.
    double DecimalFor(std::string_view indexText) const { return TableValue(EntryFor(indexText)); }
    // The chosen entry of a codec table, lower-cased as the engine receives it.
    std::string CodecNameFor(std::string_view indexText) const;
};

inline constexpr std::string_view kVideoCodecEntries[] = {
    "MP1V", "MP2V", "MP4V", "DIV1", "DIV2", "DIV3", "H263", "H264", "WMV1", "WMV2", "MJPG", "THEO"};
inline constexpr std::string_view kVideoBitrateEntries[] = {
    "3072", "2048", "1024", "768", "512", "384", "256", "192", "128", "96", "64", "32", "16"};
inline constexpr std::string_view kScaleEntries[] = {"0.25", "0.5", "0.75", "1",
                                                     "1.25", "1.5", "1.75", "2"};
inline constexpr std::string_view kAudioCodecEntries[] = {"MPGA", "MP2A", "MP3", "MP4A", "a52",
                                                          "vorb", "flac", "spx", "s16l", "fl32"};
inline constexpr std::string_view kAudioBitrateEntries[] = {"512", "256", "192", "128",
                                                            "96",  "64",  "32",  "16"};
inline constexpr std::string_view kChannelEntries[] = {"1", "2"};
// 22500 and 11250, not 22050 and 11025: these are the rates the program has always offered.
inline constexpr std::string_view kSampleRateEntries[] = {"48000", "44100", "22500", "11250"};

inline constexpr ChoiceTable VideoCodecTable{kVideoCodecEntries, 0};
inline constexpr ChoiceTable VideoBitrateTable{kVideoBitrateEntries, 2};
inline constexpr ChoiceTable ScaleTable{kScaleEntries, 3};
inline constexpr ChoiceTable AudioCodecTable{kAudioCodecEntries, 0};
inline constexpr ChoiceTable AudioBitrateTable{kAudioBitrateEntries, 3};
inline constexpr ChoiceTable ChannelTable{kChannelEntries, 1};
inline constexpr ChoiceTable SampleRateTable{kSampleRateEntries, 0};

// One container: the name the settings movie lists (also its section in codecs.ini), the muxer
// name handed to the engine and the output file's extension with its dot.
struct ContainerEntry {
    std::string_view displayName;
    std::string_view muxName;
    std::string_view extension;
};

// Indexed by the profile's videoMethod.
inline constexpr std::array<ContainerEntry, 8> ContainerTable{{
    {"MPEG TS", "ts", ".mpg"},
    {"MPEG PS", "ps", ".mpg"},
    {"MPEG1", "mpeg1", ".mpg"},
    {"ASF", "asf", ".asf"},
    {"MP4", "mp4", ".mp4"},
    {"MOV", "mov", ".mov"},
    {"AVI", "avi", ".avi"},
    {"OGG", "ogg", ".ogg"},
}};
inline constexpr std::int32_t kDefaultVideoMethod = 0;

// The container row of videoMethod, or null outside the table.
const ContainerEntry* FindContainer(std::int32_t videoMethod);

// One row of the save-dialog mapping: the extensions it matches (without dot, unused slots
// empty) and the muxer and codec names it sets.
struct ExtensionOverride {
    std::array<std::string_view, 3> extensions;
    std::string_view mux;
    std::string_view videoCodec;
    std::string_view audioCodec;
};

// Searched in order; the first row whose extension matches applies.
inline constexpr std::array<ExtensionOverride, 6> ExtensionOverrideTable{{
    {{"mpg", "mpe", "mpeg"}, "ts", "mp1v", "mpga"},
    {{"avi", "", ""}, "avi", "mp1v", "mpga"},
    {{"wmv", "asf", ""}, "asf", "div3", "mpga"},
    {{"mov", "", ""}, "mov", "mp4v", "mp4a"},
    {{"mp4", "", ""}, "mp4", "mp4v", "mp4a"},
    {{"ogg", "", ""}, "ogg", "mp1v", "mpga"},
}};

// The row for a file extension (with or without its dot, any case), or null when none lists it.
const ExtensionOverride* FindExtensionOverride(std::string_view extension);

}  // namespace zentavo
