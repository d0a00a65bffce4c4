// A rip planner wired to fakes as the main window wires the real services, with a small disc
// on drive D: and the calls of preview, shell and drive controls in one log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rip/MovieRipView.h"
#include "rip/RipPlanner.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/FakeDriveControl.h"
#include "tests/support/FakeMediaEngine.h"
#include "tests/support/FakePower.h"
#include "tests/support/FakeRipServices.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo::test {

// Drive controls that also note their calls in the shared log.
class LoggedDriveControl final : public IDriveControl {
  public:
    LoggedDriveControl(FakeDriveControl& inner, CallLog& log) : inner_(inner), log_(log) {}
    bool LockMedia(char letter, bool prevent) override {
        log_.Add(std::string(prevent ? "lock " : "unlock ") + letter);
        return inner_.LockMedia(letter, prevent);
    }
    int MoveTray(char letter, bool open) override {
        log_.Add(std::string(open ? "tray open " : "tray close ") + letter);
        return inner_.MoveTray(letter, open);
    }

  private:
    FakeDriveControl& inner_;
    CallLog& log_;
};

// The scripted message box, with a hook that runs while a box is up, as the window thread
// runs timer ticks under a modal box.
class HookedMessageBox final : public IMessageBox {
  public:
    explicit HookedMessageBox(FakeMessageBox& inner) : inner_(inner) {}
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override {
        if (whileShown) whileShown();
        return inner_.Show(text, caption, buttons, icon);
    }
    std::function<void()> whileShown;

  private:
    FakeMessageBox& inner_;
};

using Op = FakeMediaEngine::Operation;

inline constexpr const char* kTarget = "C:\\Converted Videos\\MOVIE.mpg";
// Where the engine writes until the job converted.
inline constexpr const char* kPartial = "C:\\Converted Videos\\MOVIE.mpg.part";
inline constexpr const char* kIncomplete = "C:\\Converted Videos\\MOVIE (incomplete).mpg";
inline constexpr const char* kDefaultChain =
    ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1,acodec=mpga,ab=128,channels=2,"
    "samplerate=48000,deinterlace}:standard{access=file,mux=ts,url=\"C:\\Converted "
    "Videos\\MOVIE.mpg.part\"}";

class RipTest : public ::testing::Test {
  public:
    RipTest() {
        // The profile as the settings tables deliver it: codec names in lower case.
        profile.video.videoCodec = "mp1v";
        profile.audio.audioCodec = "mpga";
        planner.State().outputFolder = kDefaultOutputFolder;
        engine.writes = &out;
        PutDisc('D', "MOVIE");
        h.catalogue.LoadDisc(0, true);  // the start-up search
        h.movie.ClearHistory();
    }

    void PutDisc(char letter, const std::string& label) {
        h.drives.Add(letter, "UDF", label);
        const std::string folder = std::string(1, letter) + ":\\VIDEO_TS\\";
        h.files.AddFile(folder + "VIDEO_TS.IFO", VmgIfo(0xFE, 1, 1));
        VtsIfo ifo;
        AddPlainChain(ifo, {1}, 2);
        h.files.AddFile(folder + "VTS_01_0.IFO", ifo.Build());
        h.files.AddFile(folder + "VTS_01_1.VOB", std::uint64_t{4096});
    }

    // Ticks of the progress timer, as many as asked, each only while the timer runs.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(timers.Runs(kProgressTimerId)) << "tick " << i;
            planner.OnTimer(kProgressTimerId);
        }
    }

    std::string Var(const std::string& name) { return h.movie.GetVariable(name); }
    // The values a movie variable was given, in order.
    std::vector<std::string> History(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& [variable, value] : h.movie.History())
            if (variable == name) values.push_back(value);
        return values;
    }
    std::vector<std::string> Chains() const {
        std::vector<std::string> chains;
        for (const auto& call : engine.CallsOf(Op::AddTarget)) chains.push_back(call.options.at(0));
        return chains;
    }
    std::size_t Submitted() const { return engine.CallsOf(Op::AddTarget).size(); }
    // The planner back at rest: nothing running, nothing counted, the progress line empty.
    void ExpectIdle() {
        const RipState& s = planner.State();
        EXPECT_FALSE(s.ripActive);
        EXPECT_EQ(s.jobNumber, 0);
        EXPECT_EQ(s.retryCount, 0);
        EXPECT_EQ(s.progressTimer, 0u);
        EXPECT_FALSE(timers.Runs(kProgressTimerId));
        EXPECT_EQ(Var("_root.stopBtn"), "1");
        EXPECT_EQ(Var("_root.Progress_mc._xscale"), "0");
        EXPECT_EQ(Var("_root.progresstxt"), "");
        EXPECT_EQ(log.calls.back(), "unlock D");
    }

    DiscHarness h;
    CEncodingProfile profile;
    CallLog log;
    HookedMessageBox box{h.box};
    FakeSaveDialog saveDialog;
    FakeOutputFiles out;
    FakeTimers timers;
    FakePreviewWindow preview{&log};
    FakeMediaEngine engine;
    FakeDriveControl drive;
    LoggedDriveControl loggedDrive{drive, log};
    FakeShell shell{&log};
    FakePower power;
    FakeSleeper sleeper;
    FakeLastError lastError;
    FakeClock clock;
    CMovieRipView view{h.movie};
    MessageBoxQuestions questions{box};
    // The services of a planner on drives, asking through messages.
    RipServices ServicesWith(IDrives& drives, IMessageBox& messages, IRipQuestions& asked) {
        return RipServices{view,   asked,  messages, saveDialog, out,
                           drives, timers, preview,  engine,     loggedDrive,
                           shell,  power,  sleeper,  lastError,  clock};
    }
    // The window reloads its catalogue before a rip.
    static DiscReload ReloadOf(DiscHarness& harness) {
        return [&harness](const std::string& folder) { harness.catalogue.LoadFolder(folder); };
    }
    CRipPlanner planner{h.disc, ReloadOf(h), profile, ServicesWith(h.drives, box, questions),
                        "Ripper"};
};

}  // namespace zentavo::test
