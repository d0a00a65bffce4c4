// Whole rips through the main window: a movie of the test's own presses Start as a user would,
// the real engine converts the sample disc, and ffprobe reads the file back.
#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/PreviewWnd.h"
#include "catalogue/Catalogue.h"
#include "rip/RipPlanner.h"
#include "rip/RipState.h"
#include "tests/app/AppHarness.h"
#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo::test {
namespace {

class WindowRipTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The movie that presses Start takes the main movie's place.
        std::filesystem::copy_file(ZENTAVO_SOURCE_DIR "/tests/app/movies/press-start.qml",
                                   module.Path() / "zentavo.swf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Opens the window with the real engine and waits for the rip the movie starts to end.
    // Without the preview the engine converts faster than real time: the disc must be long
    // enough for the progress timer to see progress.
    void RipThroughTheWindow(bool preview) {
        if (!preview) qputenv("ZENTAVO_DRIVES", "D=" ZENTAVO_RIP_DISC);
        CRipperDlg& w = Open(nullptr, false);
        w.Movie().SetVariable("_test.preview", preview ? "1" : "0");
        ASSERT_TRUE(ProcessEventsUntil([&] { return Var("_test.started") == "1"; }));
        ASSERT_TRUE(
            ProcessEventsUntil([&] { return !w.Rip().ripActive; }, std::chrono::minutes(5)));
        EXPECT_EQ(Var("_test.completed"), "1");
        EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
    }
    std::string Output(const char* label) const {
        return (home.Path() / "Converted Videos" / (std::string(label) + ".mpg")).string();
    }
};

TEST_F(WindowRipTest, StartFromTheMovieRipsTheDiscIntoTheOutputFolder) {
    RipThroughTheWindow(false);
    const Probed streams = ProbeFrames(Output("MOVIE"));
    EXPECT_TRUE(HasFrames(streams, "mpeg1video"));
    EXPECT_TRUE(HasFrames(streams, "mp2"));
    EXPECT_FALSE(window->Preview().Window() && window->Preview().Window()->isVisible());
}

TEST_F(WindowRipTest, WithThePreviewOnThePictureReachesThePreviewWindow) {
    RipThroughTheWindow(true);
    EXPECT_TRUE(HasFrames(ProbeFrames(Output("ntsc")), "mpeg1video"));
    ASSERT_NE(window->Preview().Window(), nullptr);
    EXPECT_FALSE(window->Preview().LastPicture().isNull());
    EXPECT_FALSE(window->Preview().Window()->isVisible());  // hidden once the rip has ended
}

TEST_F(WindowRipTest, ACopyPickedWithLoadIsTheDiscConverted) {
    namespace fs = std::filesystem;
    // No disc in any drive: the only disc is a copy in a folder of the home drive.
    qputenv("ZENTAVO_DRIVES", "");
    fs::create_directories(home.Path() / "Copies");
    fs::copy(ZENTAVO_RIP_DISC, home.Path() / "Copies" / "FILM", fs::copy_options::recursive);
    CRipperDlg& w = Open(nullptr, false);
    w.Movie().SetVariable("_test.preview", "0");
    // The movie presses Start when it sees the disc's facts arrive.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Movie().IsLoaded(); }));
    picker.answers = {std::string("C:\\Copies\\FILM")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Var("_test.started") == "1"; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }, std::chrono::minutes(5)));
    EXPECT_EQ(Var("_test.completed"), "1");
    EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
    EXPECT_EQ(w.Catalogue().Disc().GetDiscFolder(), "C:\\Copies\\FILM\\VIDEO_TS");
    const std::string written = w.Planner().Report().outputFile;
    ASSERT_EQ(written.rfind("C:\\Converted Videos\\", 0), 0u) << written;
    const fs::path file =
        home.Path() / "Converted Videos" / written.substr(written.rfind('\\') + 1);
    EXPECT_TRUE(HasFrames(ProbeFrames(file.string()), "mpeg1video"));
}

// The choices a user makes in the settings window make the file: AVI with its third video codec,
// a sample rate and one channel, then Start in the main movie.
TEST_F(WindowTest, ARipAfterOkUsesTheContainerAndCodecsChosenInTheSettingsWindow) {
    qputenv("ZENTAVO_DRIVES", "D=" ZENTAVO_RIP_DISC);
    CRipperDlg& w = Open(nullptr, false);
    ASSERT_TRUE(WaitForDisc());
    InSettingsWindow([](CSettingsDlg& dlg) {
        CShockwaveFlash& movie = dlg.Movie();
        Pick(movie, "_root.SelectedVMethod", 6);  // AVI
        Pick(movie, "_root.VSelectedCodec", 2);   // its DIV3
        Pick(movie, "_root.SelectedRate", 1);     // 44100 Hz
        Pick(movie, "_root.SelectedChannel", 0);  // one channel
        EXPECT_TRUE(ClickItem(movie, "ID_FS_Ok"));
    });
    ASSERT_TRUE(ClickItem(w.Movie(), "ID_FS_Start"));
    ASSERT_TRUE(w.Rip().ripActive);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }, std::chrono::minutes(5)));
    EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;

    const Probed probed =
        Probe((home.Path() / "Converted Videos" / "MOVIE.avi").string(),
              "format=format_name:stream=codec_type,codec_name,channels,sample_rate");
    EXPECT_EQ(probed.format.count("format_name") ? probed.format.at("format_name") : "", "avi");
    const Probed::Entries* video = probed.Stream("video");
    const Probed::Entries* audio = probed.Stream("audio");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(video->at("codec_name"), "msmpeg4v3");
    EXPECT_EQ(audio->at("codec_name"), "mp3");
    EXPECT_EQ(audio->at("sample_rate"), "44100");
    EXPECT_EQ(audio->at("channels"), "1");
}

// With Start set to convert the title chosen in the tree, the window converts the chain and the
// chapters the user ticked, and says so on its status line; the boxes stay as ticked while the
// rip starts. On the ntsc disc, title set 1's first chain has three chapters of one cell and 36
// pictures each: chapters 2 and 3 are 72 pictures.
TEST_F(WindowTest, WithTheChosenTitleSetStartConvertsTheTickedChaptersOfTheTree) {
    CRipperDlg& w = Open(nullptr, false);
    ASSERT_TRUE(WaitForDisc());
    auto shown = [&] {
        QObject* item = FindItem(w.Movie(), "statusText");
        return item ? item->property("text").toString().toStdString() : std::string();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return shown() == "Start converts the whole disc"; }))
        << shown();
    InSettingsWindow([](CSettingsDlg& dlg) {
        // MP4, whose muxer keeps the last pictures that a program stream's leaves out.
        Pick(dlg.Movie(), "_root.SelectedVMethod", 4);
        Pick(dlg.Movie(), "_root.SelectedStart", 1);
        EXPECT_TRUE(ClickItem(dlg.Movie(), "ID_FS_Ok"));
    });
    EXPECT_EQ(settings.ReadText("start_converts", ""), "1");
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return shown() == "Start converts Title 2, chapters 1\u20134 (0:00:06)";
    })) << shown();

    auto* tree = static_cast<QTreeWidget*>(w.TreeWidget());
    auto* list = static_cast<QTreeWidget*>(w.ListWidget());
    tree->expandAll();
    QTreeWidgetItem* angle = tree->topLevelItem(0)->child(0)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(angle).center());
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, first.center().y()));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return shown() == "Start converts Title 1, Program Chain 1, chapters 2\u20133 (0:00:02)";
    })) << shown();

    ASSERT_TRUE(ClickItem(w.Movie(), "ID_FS_Start"));
    ASSERT_TRUE(w.Rip().ripActive);
    EXPECT_EQ(w.Planner().Part(), (DiscPart{1, 1, 1, {2, 3}}));
    const CAngle* chosen = w.Catalogue().SelectedAngle();
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->chapters[0]->pieces.front()->selected);
    EXPECT_TRUE(chosen->chapters[1]->pieces.front()->selected);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }, std::chrono::minutes(5)));
    EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
    EXPECT_EQ(w.Planner().LastOutcome(), RipOutcome::Converted);

    const Probed probed = ProbeFrames((home.Path() / "Converted Videos" / "ntsc.mp4").string());
    ASSERT_NE(probed.Stream("video"), nullptr);
    const double pictures = std::atof(probed.Stream("video")->at("nb_read_frames").c_str());
    EXPECT_NEAR(pictures, 72, 2);  // a picture a cell
}

}  // namespace
}  // namespace zentavo::test
