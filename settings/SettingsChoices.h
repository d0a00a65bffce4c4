// What the settings window does, apart from drawing itself: it pushes the stored choices and the
// lists of possible values into its movie, reloads the codec lists when the movie changes the
// container, and on OK turns the movie's indexes into a profile and stores them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Movie.h"
#include "platform/SettingsStore.h"
#include "platform/Timer.h"
#include "settings/ChoiceTables.h"
#include "settings/CodecDefinitions.h"
#include "settings/EncodingProfile.h"
#include "settings/PersistedOptions.h"

namespace zentavo {

// The push waits for this timer so that the movie has started when it sees the values.
inline constexpr std::uint32_t kSettingsPushTimerId = 2;
inline constexpr std::uint32_t kSettingsPushDelayMs = 50;

// What a movie command asks of the window that hosts the settings movie.
enum class SettingsOutcome {
    Stay,       // keep the window open (also for commands the window does not know)
    Accepted,   // close; the held profile has just been replaced and stored
    Cancelled,  // close; nothing was read or stored
    Drag,       // start moving the window with the mouse
};

// The entries of a built-in table joined by single bars, no bar at the end.
std::string JoinTable(const ChoiceTable& table);
// The container display names joined the same way.
std::string JoinContainerNames();

class CSettingsChoices {
  public:
    // codecsIniPath: the letter path of codecs.ini, read afresh for every container change.
    CSettingsChoices(IMovieVariables& movie, ISettingsStore& store, ITimers& timers,
                     IFileSystem& files, std::string codecsIniPath);

    // The window has named its movie: the push follows on the timer.
    void Opened();
    // A window timer's tick; the push timer pushes once and stops.
    void OnTimer(std::uint32_t timerId);
    // The movie's command, compared without regard to case.
    SettingsOutcome OnFSCommand(std::string_view command);

    void PushSettingsToMovie();
    // What Start converts: its two names and the stored index, pushed after the settings.
    void PushStartConverts();
    void ReloadCodecLists();
    void ReadSettingsFromMovie();

    // Set to the defaults when built, replaced only by an accepted OK.
    const CEncodingProfile& Profile() const { return profile_; }
    const std::vector<std::string>& VideoCodecs() const { return videoCodecs_; }
    const std::vector<std::string>& AudioCodecs() const { return audioCodecs_; }
    bool Pushed() const { return pushed_; }

  private:
    // Reads the container's codec values, hands the raw values to the movie and keeps the lists.
    void LoadCodecLists(std::int32_t container);
    // Keeps the container's lists without showing them.
    ContainerCodecs KeepCodecLists(std::int32_t container);
    std::string Var(std::string_view name);
    void Set(std::string_view name, const std::string& value);

    IMovieVariables& movie_;
    CPersistedOptions options_;
    ITimers& timers_;
    IFileSystem& files_;
    std::string codecsIniPath_;

    CEncodingProfile profile_;
    std::vector<std::string> videoCodecs_;
    std::vector<std::string> audioCodecs_;
    std::int32_t listsContainer_ = -1;  // whose lists are held; -1 before the first load
    bool pushed_ = false;               // since the last opening
};

}  // namespace zentavo
