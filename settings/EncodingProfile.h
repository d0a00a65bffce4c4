// The record that configures every conversion: container, codecs and their parameters, and the
// options that govern what happens around a rip. A plain value, copied part by part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentavo {

// What the Start command converts: the whole disc as the engine plays it, or the title set's
// chain and angle chosen in the tree with its ticked chapters.
enum class StartConverts : std::int32_t { WholeDisc = 0, ChosenTitle = 1 };

// The choice an index text stands for: "1" the chosen title, anything else the whole disc.
StartConverts StartConvertsValue(std::string_view text);
// The names the settings window offers, in index order, bar-joined.
inline constexpr const char* kStartConvertsNames = "The whole disc|The title chosen in the tree";

struct CEncodingProfile {
    struct VideoPart {
        std::string mux;                   // muxer name; set from videoMethod for each job
        std::string videoCodec = "MP1V";   // lower case once taken from a table
        std::int32_t videoBitrate = 1024;  // kbit/s
        double scale = 1;                  // one of the ScaleTable values
        std::int32_t videoMethod = 0;      // index into ContainerTable
        std::int32_t width = 720;          // carried and copied; no chain uses it
        std::int32_t height = 480;         // carried and copied; no chain uses it
        bool operator==(const VideoPart&) const = default;
    };
    struct AudioPart {
        std::int32_t sampleRate = 48000;  // Hz
        std::int32_t audioBitrate = 128;  // kbit/s
        std::int32_t channels = 2;
        std::string audioCodec = "MPGA";  // lower case once taken from a table
        bool operator==(const AudioPart&) const = default;
    };
    // Each 0 or 1 as the settings window writes them; a hand-edited store may hold other values.
    struct OptionsPart {
        std::int32_t doNotAskOverwrite = 0;
        std::int32_t shutdownWhenComplete = 0;
        std::int32_t openFolderWhenDone = 0;
        std::int32_t lockDriveWhileRipping = 1;
        std::int32_t ejectWhenDone = 0;
        StartConverts startConverts = StartConverts::WholeDisc;
        bool operator==(const OptionsPart&) const = default;
    };

    VideoPart video;
    AudioPart audio;
    OptionsPart options;

    bool operator==(const CEncodingProfile&) const = default;

    // Sets every field to its default except mux, which keeps its value.
    void ResetToDefaults();

    // The three copy steps from the settings window's profile; the video step leaves mux alone.
    void CopyAudioPart(const CEncodingProfile& from) { audio = from.audio; }
    void CopyVideoPart(const CEncodingProfile& from);
    void CopyOptionsPart(const CEncodingProfile& from) { options = from.options; }
};

// Looks videoMethod up in ContainerTable, stores its muxer name in mux and returns the output
// extension with its dot. Outside the table: an empty extension, and mux is left as it was.
std::string ContainerOutput(CEncodingProfile& profile);

// Applies the save-dialog row for extension (with or without dot, any case) to mux and the two
// codec names; videoMethod and storage are never touched. Returns whether a row applied.
bool ApplyExtensionOverride(CEncodingProfile& profile, std::string_view extension);

}  // namespace zentavo
