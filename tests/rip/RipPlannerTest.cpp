// The Start command and the composing of a job: disc search, preview switch, output path,
// clash with an existing file, save dialog, and a job the engine cannot take.
#include "tests/rip/RipFixture.h"

namespace zentavo::test {
namespace {

constexpr const char* kFilter =
    "Movie File (*.mpg;*.mpeg;*.mpe)|*.mpg|Windows Media File (*.asf;*.wmv)|*.asf; "
    "*.wmv|Windows Video File (*.avi)|*.avi|Quick Time File (*.mov)|*.mov|Ogg File "
    "(*.ogg)|*.ogg|Ipod Supprted File (*.mp4)|*.mp4|All Files (*.*)|*.*||";
constexpr const char* kClash =
    "File Name:C:\\Converted Videos\\MOVIE.mpg \nAlready Exist, overwrite [Yes/No]?";

TEST_F(RipTest, StartHandsTheDiscToTheEngine) {
    planner.StartRip(0);

    const auto adds = engine.CallsOf(Op::AddTarget);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].mrl, "dvdsimple://D:");
    EXPECT_EQ(adds[0].options, std::vector<std::string>{kDefaultChain});
    EXPECT_EQ(adds[0].mode, 10);
    EXPECT_EQ(adds[0].position, -666);
    EXPECT_EQ(sleeper.waits, std::vector<std::uint32_t>{500});
    EXPECT_EQ(timers.running, (std::map<std::uint32_t, std::uint32_t>{{2, 1000}}));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"lock D", "preview.Create"}));
    EXPECT_FALSE(preview.visible);
    EXPECT_EQ(Var("_root.stopBtn"), "0");

    const RipState& s = planner.State();
    EXPECT_TRUE(s.ripActive);
    EXPECT_EQ(s.jobCount, 1);
    EXPECT_EQ(s.jobNumber, 1);
    EXPECT_EQ(s.currentJobTarget, kTarget);
    EXPECT_EQ(s.progressTimer, 2u);

    planner.StartRip(0);  // pressed again while it runs
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_TRUE(h.box.shown.empty());
}

TEST_F(RipTest, ACopiedDiscIsConvertedFromItsOwnFolder) {
    // The catalogue shows a copy on a hard disk while the disc in D: stays in its drive.
    h.drives.Add('E', "NTFS", "DATA");
    h.PutDiscFiles("E:\\Copies\\FILM\\VIDEO_TS");
    ASSERT_TRUE(h.catalogue.LoadChosenFolder("E:\\Copies\\FILM"));
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}}, JobOutcome::ReadError);
    planner.StartRip(h.disc.Place());
    EXPECT_EQ(h.disc.GetDiscFolder(), "E:\\Copies\\FILM\\VIDEO_TS");
    Tick(2);  // the failed attempt finds the copy still there and is repeated without a word

    const auto adds = engine.CallsOf(Op::AddTarget);
    ASSERT_EQ(adds.size(), 2u);
    for (const auto& add : adds) EXPECT_EQ(add.mrl, "dvdsimple://E:\\Copies\\FILM");
    EXPECT_TRUE(h.box.shown.empty());

    // Gone before the next Start: no other disc is taken in its place.
    planner.StopRip();
    h.files.Remove("E:\\Copies\\FILM\\VIDEO_TS\\VIDEO_TS.IFO");
    h.files.Remove("E:\\Copies\\FILM\\VIDEO_TS\\VTS_01_0.IFO");
    h.box.answers = {MessageAnswer::Cancel};
    planner.StartRip(h.disc.Place());
    EXPECT_EQ(h.box.Texts(),
              std::vector<std::string>{"DVD not found !. or There is no Video DVD present."});
    EXPECT_EQ(Submitted(), 2u);
    EXPECT_FALSE(planner.State().ripActive);
}

TEST_F(RipTest, NameAndPathEdgeCases) {
    struct Case {
        const char* label;
        const char* folder;
        const char* target;
    };
    const Case cases[] = {
        {"", "C:\\Converted Videos", "C:\\Converted Videos\\dvdRip_Movie1.mpg"},
        {"MOVIE", "E:\\out\\", "E:\\out\\\\MOVIE.mpg"},  // used doubled, as formed
        {"../..\\x", "C:\\Converted Videos", "C:\\Converted Videos\\_.._x.mpg"},
    };
    for (const Case& c : cases) {
        h.drives.Add('D', "UDF", c.label);
        planner.State().outputFolder = c.folder;
        planner.StartRip(0);
        EXPECT_EQ(planner.State().currentJobTarget, c.target) << c.label;
        planner.StopRip();
    }
    h.drives.Add('D', "UDF", "MOVIE");
    planner.State().outputFolder = "E:\\out\\";
    profile.video.videoMethod = 42;  // outside the container table: no extension
    planner.StartRip(0);
    EXPECT_EQ(planner.State().currentJobTarget, "E:\\out\\\\MOVIE");
}

TEST_F(RipTest, NoDiscAsksRetryOrCancel) {
    test::DiscHarness empty;
    MessageBoxQuestions asked{h.box};
    CRipPlanner lonely(empty.disc, ReloadOf(empty), profile,
                       ServicesWith(empty.drives, h.box, asked), "Ripper");
    h.box.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};
    lonely.StartRip(0);

    ASSERT_EQ(h.box.shown.size(), 2u);
    EXPECT_EQ(h.box.shown[0].text, "DVD not found !. or There is no Video DVD present.");
    EXPECT_EQ(h.box.shown[0].caption, "Ripper");
    EXPECT_EQ(h.box.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(h.box.shown[0].icon, MessageIcon::Stop);
    EXPECT_FALSE(lonely.State().ripActive);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(log.calls.empty());  // no lock either
}

TEST_F(RipTest, PreviewSwitchTakesTrueOrOneInAnyCase) {
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true},   {"1", true},
                                                  {"yes", false}, {"false", false}, {"", false}};
    for (const auto& [text, on] : cases) {
        // The window reads the switch as the movie stores it when the rip starts.
        planner.StartRip(0, PreviewSwitchOn(text));
        EXPECT_EQ(preview.visible, on) << text;
        EXPECT_TRUE(preview.exists);
        const std::string chain = Chains().back();
        EXPECT_EQ(chain.find(":duplicate{dst=display,dst=std{") != std::string::npos, on) << text;
        EXPECT_EQ(chain.substr(chain.size() - 3), on ? "\"}}" : "t\"}") << text;
        planner.StopRip();
        EXPECT_FALSE(preview.visible);
        EXPECT_TRUE(preview.exists);  // hidden, not destroyed
    }
    // Every job gets a fresh window; the one before is destroyed first.
    EXPECT_EQ(preview.created, 6);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "preview.Destroy"), 5);
}

TEST_F(RipTest, ExistingFileAsksBeforeOverwriting) {
    out.AddFile(kTarget, 100);

    h.box.answers = {MessageAnswer::Yes};
    planner.StartRip(0);
    ASSERT_EQ(h.box.shown.size(), 1u);
    EXPECT_EQ(h.box.shown[0].text, kClash);
    EXPECT_EQ(h.box.shown[0].caption, "File Already Exist");
    EXPECT_EQ(h.box.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(saveDialog.requests.empty());
    EXPECT_EQ(planner.State().currentJobTarget, kTarget);
    planner.StopRip();

    h.box.answers = {MessageAnswer::No};
    saveDialog.answers = {"C:\\Converted Videos\\Other.mpg"};
    planner.StartRip(0);
    ASSERT_EQ(saveDialog.requests.size(), 1u);
    const SaveFileRequest& request = saveDialog.requests[0];
    EXPECT_EQ(request.initialFileName, "C:\\Converted Videos\\MOVIE_new_");
    EXPECT_EQ(request.defaultExtension, ".mpg");
    EXPECT_EQ(request.filter, kFilter);
    EXPECT_TRUE(request.promptBeforeReplace);
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_EQ(planner.State().currentJobTarget, "C:\\Converted Videos\\Other.mpg");
    EXPECT_NE(Chains().back().find("url=\"C:\\Converted Videos\\Other.mpg.part\"}"),
              std::string::npos);
    planner.StopRip();

    profile.options.doNotAskOverwrite = 1;
    planner.StartRip(0);
    EXPECT_EQ(h.box.shown.size(), 2u);  // no new question
    EXPECT_EQ(planner.State().currentJobTarget, kTarget);
}

TEST_F(RipTest, CancelledSaveDialogEndsTheRipWithoutAfterRipActions) {
    out.AddFile(kTarget, 100);
    profile.options.openFolderWhenDone = 1;
    profile.options.shutdownWhenComplete = 1;
    h.box.answers = {MessageAnswer::No};
    planner.StartRip(0);

    EXPECT_EQ(saveDialog.requests.size(), 1u);
    EXPECT_TRUE(engine.CallsOf(Op::AddTarget).empty());
    EXPECT_TRUE(shell.executed.empty());
    EXPECT_TRUE(power.steps.empty());
    // Nothing was written: not a completed rip.
    EXPECT_EQ(History("_root.progresstxt"),
              (std::vector<std::string>{"Ripping Cancelled: nothing was written", ""}));
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Cancelled);
    ExpectIdle();
    EXPECT_EQ(out.files.at(kTarget), 100u);
}

// Another container's extension switches; the profile's own (any spelling of it) keeps the
// container and codecs the user set up.
TEST_F(RipTest, SaveDialogExtensionSwitchesThisJobsMuxAndCodecs) {
    struct Case {
        const char* chosen;
        const char* mux;
        const char* video;
        const char* audio;
    };
    const Case cases[] = {
        {"C:\\x\\a.MOV", "mov", "mp4v", "mp4a"},
        {"C:\\x\\a.mp4", "mp4", "mp4v", "mp4a"},
        {"C:\\x\\a.wmv", "asf", "div3", "mpga"},
        {"C:\\x\\a.avi", "avi", "mp1v", "mpga"},
        {"C:\\x\\a.ogg", "ogg", "mp1v", "mpga"},
        {"C:\\x\\a.mpeg", "ps", "mp2v", "mp2a"},  // the profile's own container
        {"C:\\x\\a.MPG", "ps", "mp2v", "mp2a"},
        {"C:\\x\\a.txt", "ps", "mp2v", "mp2a"},  // no row: the container's settings stay
    };
    profile.video.videoMethod = 1;  // MPEG PS
    profile.video.videoCodec = "mp2v";
    profile.audio.audioCodec = "mp2a";
    const CEncodingProfile before = profile;
    out.AddFile("C:\\Converted Videos\\MOVIE.mpg", 1);
    for (const Case& c : cases) {
        h.box.answers = {MessageAnswer::No};
        saveDialog.answers = {c.chosen};
        planner.StartRip(0);
        const std::string chain = Chains().back();
        EXPECT_NE(chain.find(std::string("vcodec=") + c.video + ","), std::string::npos)
            << c.chosen;
        EXPECT_NE(chain.find(std::string("acodec=") + c.audio + ","), std::string::npos)
            << c.chosen;
        EXPECT_NE(chain.find(std::string("mux=") + c.mux + ",url=\"" + c.chosen + ".part\""),
                  std::string::npos)
            << c.chosen;
        planner.StopRip();
        // The settings themselves are not changed: the next rip gets what they say.
        EXPECT_EQ(profile.video.videoMethod, before.video.videoMethod);
        EXPECT_EQ(profile.video.videoCodec, before.video.videoCodec);
        EXPECT_EQ(profile.audio.audioCodec, before.audio.audioCodec);
    }
}

TEST_F(RipTest, RepeatedAttemptsKeepTheChosenFile) {
    out.AddFile(kTarget, 100);
    h.box.answers = {MessageAnswer::No};
    saveDialog.answers = {"C:\\Converted Videos\\Keep.mov"};
    planner.StartRip(0);
    Tick(2);  // two attempts end without progress

    // The refused file is never the target of a repeat, and the chosen codecs hold.
    const auto chains = Chains();
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains[2], chains[0]);
    EXPECT_NE(chains[2].find("mux=mov,url=\"C:\\Converted Videos\\Keep.mov.part\""),
              std::string::npos);
    EXPECT_EQ(saveDialog.requests.size(), 1u);
    EXPECT_EQ(h.box.shown.size(), 1u);
}

TEST_F(RipTest, JobTheEngineCannotTakeIsReportedAndEndsTheRip) {
    struct Case {
        const char* what;
        std::function<void(RipTest&)> breakIt;
        const char* text;
    };
    const Case cases[] = {
        {"addTarget throws", [](RipTest& t) { t.engine.FailNext(Op::AddTarget); },
         "Error Occur 1450"},
        {"no preview window", [](RipTest& t) { t.preview.failCreate = true; }, "Error Occur 1450"},
        // The engine's own reason wins over a leftover system error.
        {"the engine refuses the chain",
         [](RipTest& t) { t.engine.FailNext(Op::AddTarget, 1, EngineFailure::ChainRefused); },
         "Error Occur 9003"},
        {"the engine cannot start",
         [](RipTest& t) { t.engine.FailNext(Op::AddTarget, 1, EngineFailure::CannotStart); },
         "Error Occur 9001"},
    };
    for (const Case& c : cases) {
        c.breakIt(*this);
        lastError.code = 1450;
        h.box.shown.clear();
        planner.StartRip(0);

        ASSERT_EQ(h.box.shown.size(), 1u) << c.what;
        EXPECT_EQ(h.box.shown[0].text, c.text);
        EXPECT_EQ(h.box.shown[0].caption, "Ripper");
        EXPECT_EQ(h.box.shown[0].buttons, MessageButtons::Ok);
        ExpectIdle();
        preview.failCreate = false;
    }
}

TEST_F(RipTest, FailureWhileComposingAJob) {
    struct ThrowingDrives final : IDrives {
        std::uint32_t GetLogicalDrives() override { return 0; }
        std::optional<VolumeInformation> GetVolumeInformation(const std::string&) override {
            throw std::runtime_error("volume query failed");
        }
    } drives;
    MessageBoxQuestions asked{h.box};
    CRipPlanner failing(h.disc, ReloadOf(h), profile, ServicesWith(drives, h.box, asked), "Ripper");
    failing.State().outputFolder = kDefaultOutputFolder;
    lastError.code = 21;

    // The only job of a rip: its failure is shown and the rip ends (it used to wait for Stop).
    failing.StartRip(0);
    ASSERT_EQ(h.box.shown.size(), 1u);
    EXPECT_EQ(h.box.shown[0].text, "Error Occur in Ripping File: 21");
    EXPECT_FALSE(failing.State().ripActive);
    EXPECT_EQ(failing.State().jobNumber, 0);
    EXPECT_TRUE(engine.calls.empty() || engine.CallsOf(Op::AddTarget).empty());
    h.box.shown.clear();

    // Inside the range the job is given up with the path not yet formed.
    failing.State().jobCount = 2;
    failing.State().jobNumber = 1;
    failing.StartNextJob();
    ASSERT_EQ(h.box.shown.size(), 1u);
    EXPECT_EQ(h.box.shown[0].text, "Error Occur in Ripping File: 21");
    EXPECT_EQ(h.box.shown[0].caption, "Ripper");
    EXPECT_EQ(failing.State().jobNumber, 0);  // finished and reset
}

TEST(RipPhase, FollowsTheJobNumber) {
    const std::pair<std::int32_t, RipPhase> cases[] = {
        {kWindowClosed, RipPhase::Closed},  {0, RipPhase::Idle},      {kOnlyJob, RipPhase::Running},
        {kOnlyJob + 1, RipPhase::Complete}, {99, RipPhase::Complete},
    };
    for (const auto& [jobNumber, phase] : cases) {
        RipState state;
        state.jobNumber = jobNumber;
        EXPECT_EQ(state.Phase(), phase) << jobNumber;
    }
}

}  // namespace
}  // namespace zentavo::test

namespace zentavo::test {
namespace {

// The part chosen goes to the engine as an item option of its own, after the chain text, which
// is the whole disc's; a choice that cannot be had ends the Start with its message.
TEST_F(RipTest, APartChosenGoesBesideTheUnchangedChain) {
    int asked = 0;
    planner.SetPartChoice([&asked] {
        ++asked;
        return PartFound{DiscPart{1, 1, 1, {2, 3}}, ""};
    });
    planner.StartRip(0);
    EXPECT_EQ(asked, 1);
    const auto adds = engine.CallsOf(Op::AddTarget);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].mrl, "dvdsimple://D:");
    EXPECT_EQ(adds[0].options,
              (std::vector<std::string>{kDefaultChain, ":zentavo-part=1/1/1/2,3"}));
    EXPECT_EQ(planner.Part(), (DiscPart{1, 1, 1, {2, 3}}));
}

TEST_F(RipTest, NoPartIsTheWholeDiscAndAFailedChoiceStartsNothing) {
    planner.SetPartChoice([] { return PartFound{}; });
    planner.StartRip(0);
    ASSERT_EQ(Submitted(), 1u);
    EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].options, std::vector<std::string>{kDefaultChain});
    EXPECT_EQ(planner.Part(), std::nullopt);
    planner.StopRip();

    planner.SetPartChoice([] { return PartFound{std::nullopt, "Tick the chapters to convert"}; });
    planner.StartRip(0);
    EXPECT_EQ(Submitted(), 1u);
    EXPECT_FALSE(planner.State().ripActive);
    ASSERT_FALSE(h.box.shown.empty());
    EXPECT_EQ(h.box.shown.back().text, "Tick the chapters to convert");
    EXPECT_FALSE(timers.Runs(kProgressTimerId));
}

}  // namespace
}  // namespace zentavo::test
