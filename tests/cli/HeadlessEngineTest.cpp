// Whole rips through zentavo-rip as a process with the real engine, read back with ffprobe: the
// container asked for on the command line over a different stored one, a disc given as a
// folder, an output folder that cannot be made, and Ctrl-C in the middle of a rip.
#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = ZENTAVO_BIN_DIR "/zentavo-rip";
constexpr const char* kStored =
    "[General]\nvideo_method=7\nvideo_codec=1\naudio_codec=1\nLockDVDWhileRipping=0\n";

class HeadlessEngineTest : public ::testing::Test {
  public:
    HeadlessEngineTest() {
        ::setenv("HOME", home.String().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.Path() / ".config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.String().c_str(), 1);
        ::setenv("ZENTAVO_DRIVES", ("D=" + std::string(ZENTAVO_RIP_DISC)).c_str(), 1);
        // The stored container is OGG: the command line's must win, for this run only.
        fs::create_directories(home.Path() / ".config" / "Zentavo");
        std::ofstream(SettingsFile()) << kStored;
    }
    fs::path SettingsFile() const { return home.Path() / ".config" / "Zentavo" / "Zentavo.conf"; }
    std::string Stored() const {
        std::ifstream file(SettingsFile());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    ProcessResult Run(std::vector<std::string> args, ErrorOutput errors = ErrorOutput::Inherit) {
        args.insert(args.begin(), kProgram);
        return RunProcess(args, errors);
    }
    void ExpectFile(const ProcessResult& result, const fs::path& file, const std::string& format,
                    const std::string& video, const std::string& audio) {
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, file.string() + "\n");
        ASSERT_TRUE(fs::exists(file));
        const Probed probed =
            Probe(file.string(), "format=format_name:stream=codec_type,codec_name");
        EXPECT_NE(probed.format.at("format_name").find(format), std::string::npos)
            << probed.format.at("format_name");
        ASSERT_TRUE(probed.Stream("video") && probed.Stream("audio"));
        EXPECT_EQ(probed.Stream("video")->at("codec_name"), video);
        EXPECT_EQ(probed.Stream("audio")->at("codec_name"), audio);
        EXPECT_EQ(Stored(), kStored);
    }

    TempFolder home{"zentavo-rip-engine"};
};

TEST_F(HeadlessEngineTest, ContainerByNameFromAVirtualDrive) {
    const ProcessResult result =
        Run({"--drive", "D", "--container", "MP4", "--output", (home.Path() / "rips").string()});
    ExpectFile(result, home.Path() / "rips" / "MOVIE.mp4", "mp4", "h264", "aac");
}

TEST_F(HeadlessEngineTest, ContainerByIndexFromAFolderIntoTheProgramsOwnFolder) {
    ::setenv("ZENTAVO_DRIVES", "", 1);
    const ProcessResult result =
        Run({"--folder", std::string(ZENTAVO_RIP_DISC) + "/VIDEO_TS", "--container", "1"});
    ExpectFile(result, home.Path() / "Converted Videos" / "MOVIE.mpg", "mpeg", "mpeg2video", "mp2");
}

TEST_F(HeadlessEngineTest, AnOutputFolderThatCannotBeMadeFailsTheRip) {
    std::ofstream(home.Path() / "plain-file") << "not a folder";
    const ProcessResult result =
        Run({"--output", (home.Path() / "plain-file" / "rips").string()}, ErrorOutput::Merge);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Error Ripping: Error in Ripping. \n\tYes:Try Again "
                                 "No:Finish.?\n  -> no"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("zentavo-rip: the rip was given up: nothing was converted"),
              std::string::npos);
}

// Ctrl-C, and the hang-up a closed terminal sends, stop the rip as the Stop command does.
TEST_F(HeadlessEngineTest, CtrlCAndAHangUpStopTheRipAsTheStopCommandDoes) {
    EnsureApplication();
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path rips = home.Path() / ("rips-" + std::to_string(signal));
        QProcess rip;
        rip.setProcessChannelMode(QProcess::MergedChannels);
        rip.start(QString::fromLatin1(kProgram), {"--output", QString::fromStdString(rips)});
        ASSERT_TRUE(rip.waitForStarted(10000));
        QByteArray said;
        // The first tenth's line: the engine is converting.
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                said += rip.readAll();
                return said.contains("Ripping...") || rip.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(120)))
            << said.toStdString();
        ASSERT_EQ(rip.state(), QProcess::Running) << said.toStdString();
        ::kill(static_cast<pid_t>(rip.processId()), signal);
        ASSERT_TRUE(rip.waitForFinished(60000));
        said += rip.readAll();
        EXPECT_EQ(rip.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(rip.exitCode(), 130) << said.toStdString();
        // The interrupted job counts as the Stop command counts it; the part written, in the
        // stored container, stays under a name that says it is incomplete.
        EXPECT_TRUE(said.contains("zentavo-rip: interrupted: the rip was stopped"))
            << said.toStdString();
        EXPECT_GT(fs::file_size(rips / "MOVIE (incomplete).ogg"), 0u);
        EXPECT_FALSE(fs::exists(rips / "MOVIE.ogg"));
    }
}

// A reader of standard output that went away (a pipe into a program that ended) is no crash:
// the rip converts and says where its file went on standard error instead.
TEST_F(HeadlessEngineTest, AClosedStandardOutputIsNoCrash) {
    const std::string command = "set -o pipefail; '" + std::string(kProgram) + "' --output '" +
                                (home.Path() / "piped").string() +
                                "' | true; echo \"status=${PIPESTATUS[0]}\"";
    const ProcessResult result = RunProcess({"/bin/bash", "-c", command}, ErrorOutput::Merge);
    EXPECT_NE(result.output.find("status=0"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(home.Path() / "piped" / "MOVIE.ogg")) << result.output;
}

// A part of the three-title ntsc disc, converted into MP4 and counted picture by picture: every
// cell of it holds 18 or 36 pictures, and a cell may lose one at its edges. The whole disc is
// 360 pictures.
TEST_F(HeadlessEngineTest, TitleChaptersAndMainFeatureConvertThatPartAlone) {
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc";
    struct Case {
        std::vector<std::string> args;
        double pictures;
        double cells;
    };
    const Case cases[] = {
        {{"--title", "1"}, 108, 3},
        {{"--title", "1", "--chapters", "2-3"}, 72, 2},
        {{"--main-feature"}, 180, 5},
        // A stretch that ends before its title does.
        {{"--title", "3", "--chapters", "3"}, 72, 2},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const fs::path rips = home.Path() / ("part-" + std::to_string(++run));
        std::vector<std::string> args = {"--folder", disc,       "--container",
                                         "MP4",      "--output", rips.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const Probed probed = ProbeFrames((rips / "ntsc.mp4").string());
        ASSERT_NE(probed.Stream("video"), nullptr);
        const double pictures = std::atof(probed.Stream("video")->at("nb_read_frames").c_str());
        EXPECT_NEAR(pictures, c.pictures, c.cells);
    }
}

TEST_F(HeadlessEngineTest, ListPrintsTheTitlesAndAPartTheDiscLacksIsAWrongCommandLine) {
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc";
    const ProcessResult list = Run({"--folder", disc, "--list"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_EQ(list.output,
              "Title  Tree place              Length    Chapters  Angles  Audio\n"
              "    1  Title 1, Chain 1        0:00:03          3       1  1 --\n"
              "    2  Title 1, Chain 2        0:00:02          4       1  1 --\n"
              "    3  Title 2, Chain 1        0:00:06          4       1  1 --  (main feature)\n");
    EXPECT_TRUE(fs::is_empty(home.Path() / "Converted Videos"));

    const ProcessResult wrong = Run({"--folder", disc, "--title", "4"}, ErrorOutput::Merge);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.output.find("the disc has no title 4: it has 3"), std::string::npos)
        << wrong.output;
    EXPECT_FALSE(fs::exists(home.Path() / "Converted Videos" / "ntsc.ogg"));
}

}  // namespace
}  // namespace zentavo::test
