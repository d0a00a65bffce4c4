// Loading the main window's profile from the settings store, and storing the settings movie's
// choices on OK.
#include "settings/PersistedOptions.h"

#include <optional>

#include "settings/ChoiceTables.h"
#include "settings/SettingsText.h"

namespace zentavo {

namespace {

// Matches the name exactly, case included, and returns a pointer into the constant tables, so the
// caller owns nothing; null tells Read that the name has no default.
const PersistedKey* FindKey(std::string_view name) {
    for (const PersistedKey& key : PersistedKeys) {
        if (key.name == name) return &key;
    }
    // kStartConvertsKey is not in PersistedKeys, the list SaveSettings writes, so the loop misses
    // it; without this test Read would use an empty default instead of 0.
    if (name == kStartConvertsKey.name) return &kStartConvertsKey;
    return nullptr;
}

}  // namespace

bool IsOptionSet(std::string_view movieText) {
    return movieText == "true" || movieText == "1";
}

std::string CPersistedOptions::Read(std::string_view key) const {
    const PersistedKey* known = FindKey(key);
    return Read(key, known ? known->defaultValue : std::string_view());
}

std::string CPersistedOptions::Read(std::string_view key, std::string_view defaultValue) const {
    return store_.ReadText(std::string(key), std::string(defaultValue));
}

void CPersistedOptions::LoadPersistedProfile(CEncodingProfile& profile,
                                             const CCodecDefinitions& codecs) const {
    auto& options = profile.options;
    // Options are read as numbers, not through IsOptionSet: SaveSettings has reduced them to 1 or
    // 0, while a stored word such as true would give 0. A missing lock option reads as 1, the
    // other four as 0.
    options.doNotAskOverwrite = DecimalValue(Read(keys::DonotAskWhenOverwriteExistingFiles));
    options.ejectWhenDone = DecimalValue(Read(keys::EjectDVDWhenDone));
    options.lockDriveWhileRipping = DecimalValue(Read(keys::LockDVDWhileRipping));
    options.openFolderWhenDone = DecimalValue(Read(keys::OpenFolderWhenDone));
    options.shutdownWhenComplete = DecimalValue(Read(keys::ShutdownWhenCompelete));
    options.startConverts = StartConvertsValue(Read(keys::StartConverts));

    // The container comes first: the codec indexes are positions in its codec lists.
    auto& video = profile.video;
    video.videoMethod = ContainerFromText(Read(keys::VideoMethod));
    // One read supplies both lists, so the audio and video codecs are resolved against the same
    // container.
    const ContainerCodecs lists = codecs.ReadContainer(video.videoMethod);

    auto& audio = profile.audio;
    audio.audioBitrate = AudioBitrateTable.IntegerFor(Read(keys::AudioBitrate));
    audio.channels = ChannelTable.IntegerFor(Read(keys::AudioChannel));
    audio.sampleRate = SampleRateTable.IntegerFor(Read(keys::AudioRate));
    const std::string audioIndex = Read(keys::AudioCodec);
    audio.audioCodec = ChosenCodec(lists.audioCodecs, AudioCodecTable, audioIndex);

    video.videoBitrate = VideoBitrateTable.IntegerFor(Read(keys::VideoBitrate));
    video.scale = ScaleTable.DecimalFor(Read(keys::VideoScale));
    const std::string videoIndex = Read(keys::VideoCodec);
    video.videoCodec = ChosenCodec(lists.videoCodecs, VideoCodecTable, videoIndex);
}

void CPersistedOptions::SaveSettings(IMovieVariables& movie) {
    for (const PersistedKey& key : PersistedKeys) {
        std::string text = movie.GetVariable(std::string(key.movieVariable));
        // Whatever the movie holds becomes one character: true gives 1, while TRUE, yes and an
        // empty variable give 0. The choice indexes skip this and are stored as they come, even
        // when empty.
        if (key.isOption) text.assign(1, IsOptionSet(text) ? '1' : '0');
        store_.WriteText(std::string(key.name), text);
    }
}

void CPersistedOptions::SaveStartConverts(IMovieVariables& movie) {
    // Only a change is written: a store that never held the choice reads as the whole disc.
    const std::string text = movie.GetVariable(std::string(kStartConvertsKey.movieVariable));
    // With nothing stored, Read gives 0, so a movie reporting 0 writes nothing and one reporting 1
    // writes 1.
    if (!text.empty() && text != Read(kStartConvertsKey.name))
        store_.WriteText(std::string(kStartConvertsKey.name), text);
}

}  // namespace zentavo
