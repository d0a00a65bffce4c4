// The settings window's side of its movie: the push, the codec lists of the chosen container,
// the reading of the movie's choices on OK, and its command table.
#include "settings/SettingsChoices.h"

#include <utility>

#include "base/Text.h"

namespace zentavo {

namespace {

// The option variables and the keys they are pushed from, in the order the movie receives them.
struct OptionVariable {
    std::string_view variable;
    std::string_view key;
};
constexpr OptionVariable kOptionVariables[] = {
    {"_root.overwriting", keys::DonotAskWhenOverwriteExistingFiles},
    {"_root.stutdown", keys::ShutdownWhenCompelete},
    {"_root.output", keys::OpenFolderWhenDone},
    {"_root.lockDVD", keys::LockDVDWhileRipping},
    {"_root.ejectDVD", keys::EjectDVDWhenDone},
};

std::int32_t OptionValue(std::string_view movieText) {
    return IsOptionSet(movieText) ? 1 : 0;
}

}  // namespace

std::string JoinTable(const ChoiceTable& table) {
    std::string joined;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (i > 0) joined += '|';
        joined += table.entries[i];
    }
    return joined;
}

std::string JoinContainerNames() {
    std::string joined;
    for (std::size_t i = 0; i < ContainerTable.size(); ++i) {
        if (i > 0) joined += '|';
        joined += ContainerTable[i].displayName;
    }
    return joined;
}

CSettingsChoices::CSettingsChoices(IMovieVariables& movie, ISettingsStore& store, ITimers& timers,
                                   IFileSystem& files, std::string codecsIniPath)
    : movie_(movie),
      options_(store),
      timers_(timers),
      files_(files),
      codecsIniPath_(std::move(codecsIniPath)) {}

void CSettingsChoices::Opened() {
    // Each opening shows what is stored, not what this window held last time.
    pushed_ = false;
    timers_.SetTimer(kSettingsPushTimerId, kSettingsPushDelayMs);
}

void CSettingsChoices::OnTimer(std::uint32_t timerId) {
    if (timerId != kSettingsPushTimerId) return;
    timers_.KillTimer(kSettingsPushTimerId);
    if (!pushed_) PushSettingsToMovie();
}

SettingsOutcome CSettingsChoices::OnFSCommand(std::string_view command) {
    auto is = [command](std::string_view name) { return EqualsNoCase(command, name); };
    if (is("ID_FS_Ok")) {
        // A press before the push would store whatever the movie held from nothing; pushed
        // first, OK stores the stored choices again.
        if (!pushed_) PushSettingsToMovie();
        ReadSettingsFromMovie();
        options_.SaveSettings(movie_);
        options_.SaveStartConverts(movie_);
        return SettingsOutcome::Accepted;
    }
    if (is("ID_FS_Cancel")) return SettingsOutcome::Cancelled;
    if (is("ID_FS_VMethod")) {
        ReloadCodecLists();
        return SettingsOutcome::Stay;
    }
    if (is("Drag")) return SettingsOutcome::Drag;
    if (is("ID_FS_Quit")) {
        // The close button discards, as Cancel does: whoever closes a window by its cross
        // expects nothing to be stored, and accepting without reading would hand the main
        // window this window's held profile, which after a fresh start is the built-in default
        // with its codec names in capitals and need not be what is stored.
        return SettingsOutcome::Cancelled;
    }
    return SettingsOutcome::Stay;
}

void CSettingsChoices::PushSettingsToMovie() {
    timers_.KillTimer(kSettingsPushTimerId);
    pushed_ = true;
    for (const OptionVariable& option : kOptionVariables) {
        Set(option.variable, options_.Read(option.key));
    }

    Set("_root.video_method", JoinContainerNames());
    Set("_root.video_bitrate", JoinTable(VideoBitrateTable));
    Set("_root.video_channel", JoinTable(ScaleTable));  // the scales, whatever the name says
    Set("_root.audio_bitrate", JoinTable(AudioBitrateTable));
    Set("_root.audio_channel", JoinTable(ChannelTable));
    Set("_root.audio_rate", JoinTable(SampleRateTable));

    // The movie's reading of the container decides whose codec lists it is shown.
    Set("_root.SelectedVMethod", options_.Read(keys::VideoMethod));
    LoadCodecLists(ContainerFromText(Var("_root.SelectedVMethod")));

    Set("_root.SelectedCodec", options_.Read(keys::AudioCodec));
    Set("_root.SelectedBitrate", options_.Read(keys::AudioBitrate));
    Set("_root.SelectedChannel", options_.Read(keys::AudioChannel));
    Set("_root.SelectedRate", options_.Read(keys::AudioRate));
    Set("_root.VSelectedCodec", options_.Read(keys::VideoCodec));
    Set("_root.SelectedVBitrate", options_.Read(keys::VideoBitrate));
    Set("_root.SelectedVChannel", options_.Read(keys::VideoScale));

    Set("_root.audioSettingFlag", "1");
    Set("_root.videoSettingFlag", "1");
}

void CSettingsChoices::PushStartConverts() {
    Set("_root.start_converts", kStartConvertsNames);
    Set(kStartConvertsKey.movieVariable, options_.Read(keys::StartConverts));
}

void CSettingsChoices::ReloadCodecLists() {
    LoadCodecLists(ContainerFromText(Var("_root.SelectedVMethod")));
    // Even where the new lists hold the old codecs: an index means a place in one list.
    Set("_root.VSelectedCodec", "0");
    Set("_root.SelectedCodec", "0");
    Set("_root.audioSettingFlag", "1");
    Set("_root.videoSettingFlag", "1");
}

void CSettingsChoices::ReadSettingsFromMovie() {
    auto& audio = profile_.audio;
    auto& video = profile_.video;
    const std::int32_t container = ContainerFromText(Var("_root.SelectedVMethod"));
    // A movie may set the container without telling: the codec indexes are then places in the
    // lists of the container it reports, and those are the lists the next start reads them by.
    if (container != listsContainer_) KeepCodecLists(container);

    audio.audioBitrate = AudioBitrateTable.IntegerFor(Var("_root.SelectedBitrate"));
    audio.channels = ChannelTable.IntegerFor(Var("_root.SelectedChannel"));
    audio.sampleRate = SampleRateTable.IntegerFor(Var("_root.SelectedRate"));
    audio.audioCodec = ChosenCodec(audioCodecs_, AudioCodecTable, Var("_root.SelectedCodec"));
    video.videoBitrate = VideoBitrateTable.IntegerFor(Var("_root.SelectedVBitrate"));
    video.videoMethod = container;
    video.scale = ScaleTable.DecimalFor(Var("_root.SelectedVChannel"));
    video.videoCodec = ChosenCodec(videoCodecs_, VideoCodecTable, Var("_root.VSelectedCodec"));

    auto& options = profile_.options;
    options.doNotAskOverwrite = OptionValue(Var("_root.overwriting"));
    options.ejectWhenDone = OptionValue(Var("_root.ejectDVD"));
    options.lockDriveWhileRipping = OptionValue(Var("_root.lockDVD"));
    options.openFolderWhenDone = OptionValue(Var("_root.output"));
    options.shutdownWhenComplete = OptionValue(Var("_root.stutdown"));
    // A movie that does not show the choice keeps the stored one.
    const std::string start = Var(kStartConvertsKey.movieVariable);
    options.startConverts =
        StartConvertsValue(start.empty() ? options_.Read(keys::StartConverts) : start);
}

void CSettingsChoices::LoadCodecLists(std::int32_t container) {
    const ContainerCodecs codecs = KeepCodecLists(container);
    Set("_root.video_codec", codecs.videoValue);
    Set("_root.audio_codec", codecs.audioValue);
}

ContainerCodecs CSettingsChoices::KeepCodecLists(std::int32_t container) {
    ContainerCodecs codecs =
        CCodecDefinitions::Load(files_, codecsIniPath_).ReadContainer(container);
    videoCodecs_ = codecs.videoCodecs;
    audioCodecs_ = codecs.audioCodecs;
    listsContainer_ = container;
    return codecs;
}

std::string CSettingsChoices::Var(std::string_view name) {
    return movie_.GetVariable(std::string(name));
}

void CSettingsChoices::Set(std::string_view name, const std::string& value) {
    movie_.SetVariable(std::string(name), value);
}

}  // namespace zentavo
