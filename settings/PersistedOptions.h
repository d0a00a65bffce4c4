// The options kept per user between runs: the five yes/no options, the choice indexes of the
// encoding settings and what Start converts, all stored as text in the settings store.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Movie.h"
#include "platform/SettingsStore.h"
#include "settings/CodecDefinitions.h"
#include "settings/EncodingProfile.h"

namespace zentavo {

namespace keys {
// The stored names, spelled exactly as every earlier release has stored them.
inline constexpr std::string_view DonotAskWhenOverwriteExistingFiles =
    "DonotAskWhenOverwriteExistingFiles";
inline constexpr std::string_view ShutdownWhenCompelete = "ShutdownWhenCompelete";
inline constexpr std::string_view OpenFolderWhenDone = "OpenFolderWhenDone";
inline constexpr std::string_view LockDVDWhileRipping = "LockDVDWhileRipping";
inline constexpr std::string_view EjectDVDWhenDone = "EjectDVDWhenDone";
inline constexpr std::string_view AudioCodec = "audio_codec";
inline constexpr std::string_view AudioBitrate = "audio_bitrate";
inline constexpr std::string_view AudioChannel = "audio_channel";
inline constexpr std::string_view AudioRate = "audio_rate";
inline constexpr std::string_view VideoCodec = "video_codec";
inline constexpr std::string_view VideoBitrate = "video_bitrate";
inline constexpr std::string_view VideoScale = "video_scale";
inline constexpr std::string_view VideoMethod = "video_method";
// 0: the whole disc; 1: the title chosen in the tree.
inline constexpr std::string_view StartConverts = "start_converts";
}  // namespace keys

// One stored value: its key, the text a missing value reads as, and the settings movie variable
// that SaveSettings takes it from.
struct PersistedKey {
    std::string_view name;
    std::string_view defaultValue;
    std::string_view movieVariable;
    bool isOption;  // stored as "1" or "0" from the movie's text, else stored unchanged
};

// The thirteen the settings window has always stored, in the order SaveSettings writes them.
inline constexpr std::array<PersistedKey, 13> PersistedKeys{{
    {keys::DonotAskWhenOverwriteExistingFiles, "0", "_root.overwriting", true},
    {keys::ShutdownWhenCompelete, "0", "_root.stutdown", true},
    {keys::OpenFolderWhenDone, "0", "_root.output", true},
    {keys::LockDVDWhileRipping, "1", "_root.lockDVD", true},
    {keys::EjectDVDWhenDone, "0", "_root.ejectDVD", true},
    {keys::AudioCodec, "0", "_root.SelectedCodec", false},
    {keys::AudioBitrate, "3", "_root.SelectedBitrate", false},
    {keys::AudioChannel, "1", "_root.SelectedChannel", false},
    {keys::AudioRate, "0", "_root.SelectedRate", false},
    {keys::VideoCodec, "0", "_root.VSelectedCodec", false},
    {keys::VideoBitrate, "2", "_root.SelectedVBitrate", false},
    {keys::VideoScale, "3", "_root.SelectedVChannel", false},
    {keys::VideoMethod, "0", "_root.SelectedVMethod", false},
}};

// What Start converts, stored beside them when it changes: a movie that never showed the
// choice (its variable empty) leaves it as stored.
inline constexpr PersistedKey kStartConvertsKey{keys::StartConverts, "0", "_root.SelectedStart",
                                                false};

// True for exactly "true" or "1" (case counts): how a movie's option text reads as set.
bool IsOptionSet(std::string_view movieText);

class CPersistedOptions {
  public:
    explicit CPersistedOptions(ISettingsStore& store) : store_(store) {}

    // The stored text of one of the keys, or its default; "" for any other name.
    std::string Read(std::string_view key) const;
    // The stored text of key, or defaultValue.
    std::string Read(std::string_view key, std::string_view defaultValue) const;

    // Fills profile from the stored values; mux, width and height are not touched. The codec
    // indexes are positions in the stored container's codec lists of codecs, so they are mapped
    // through those lists, and through the built-in codec tables only where the file gives no
    // such entry. An index outside its table gives the table's default entry, and a container
    // outside ContainerTable gives container 0.
    void LoadPersistedProfile(CEncodingProfile& profile, const CCodecDefinitions& codecs) const;

    // Writes the thirteen keys from the settings movie's variables.
    void SaveSettings(IMovieVariables& movie);
    // Writes what Start converts from the movie when it differs from what is stored, unless
    // its variable is empty.
    void SaveStartConverts(IMovieVariables& movie);

  private:
    ISettingsStore& store_;
};

}  // namespace zentavo
