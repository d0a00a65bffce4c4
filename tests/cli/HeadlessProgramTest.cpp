// zentavo-rip as a process: its command line errors, a missing disc, and the refusal to run
// beside Ripper. Each runs with a home, settings and runtime folder of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/RipperApp.h"
#include "tests/support/Process.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

// Starts the built zentavo-rip as a child process and judges it by its exit code and its printed
// text. The codes met here are 0 for the help, 2 for a wrong command line, 3 for no disc, 4 beside
// a running Ripper and 5 without a usable home folder. The fixture prepares the environment before
// each test and the child inherits it, so the user's own settings and lock file stay out of play.
constexpr const char* kProgram = ZENTAVO_BIN_DIR "/zentavo-rip";

class HeadlessProgramTest : public ::testing::Test {
  public:
    // The folders declared below are already built when this body runs, so their paths can be
    // used. A fixture is constructed for each test, which also puts back a HOME that an earlier
    // test changed.
    HeadlessProgramTest() {
        ::setenv("HOME", home.String().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.String() + "/.config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.String().c_str(), 1);
        ::setenv("ZENTAVO_DRIVES", "", 1);
    }
    // Standard error is merged into the output, so a comparison with the whole text also shows
    // that neither stream said anything more.
    ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), kProgram);
        return RunProcess(args, ErrorOutput::Merge);
    }

    TempFolder home{"zentavo-rip-home"};
    // Ripper's lock file appears in this folder, so a copy running on the desktop cannot disturb
    // the tests.
    TempFolder runtime{"zentavo-rip-runtime"};
};

TEST_F(HeadlessProgramTest, AWrongCommandLineGetsTheUsageAndCode2) {
    // An unknown option, an unknown container, two sources at once, and a stray word.
    const std::vector<std::string> lines[] = {
        {"--frobnicate"}, {"--container", "MKV"}, {"--drive", "D", "--folder", "/tmp"}, {"D"}};
    for (const auto& args : lines) {
        const ProcessResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << args[0];
        EXPECT_EQ(result.output.rfind("zentavo-rip: ", 0), 0u) << result.output;
        EXPECT_NE(result.output.find("usage: zentavo-rip [--drive D|--folder PATH]"),
                  std::string::npos)
            << result.output;
    }
    // With standard error discarded, the usage must arrive on standard output when it was asked
    // for.
    const ProcessResult help = RunProcess({kProgram, "--help"}, ErrorOutput::Discard);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: zentavo-rip", 0), 0u) << help.output;
}

TEST_F(HeadlessProgramTest, WithoutAHomeFolderNothingIsWrittenAndCode5) {
    // The output would go to the file system's root; a relative one to wherever it started.
    const char* const homes[] = {nullptr, "", "relative/home"};
    for (const char* value : homes) {
        if (value)
            ::setenv("HOME", value, 1);
        else
            ::unsetenv("HOME");
        // Q: holds no disc, which alone would give code 3. Code 5 shows that the home folder is
        // checked first.
        const ProcessResult result = Run({"--drive", "Q"});
        EXPECT_EQ(result.exitCode, 5) << (value ? value : "unset");
        EXPECT_EQ(result.output, std::string("zentavo-rip: ") + kNoHomeText + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "Converted Videos"));
    // Called directly, without a process, so nothing can be written to these places. An absolute
    // path is enough, even the root itself.
    for (const char* fine : {"/home/ann", "/"}) EXPECT_EQ(HomeFolderProblem(fine), std::nullopt);
}

TEST_F(HeadlessProgramTest, AFolderNameThatIsNotUtf8StillHoldsItsCodecsIni) {
    namespace fs = std::filesystem;
    // The program in a folder whose name no UTF-8 text can hold, started through a link of a
    // plain name; its codecs.ini says it was read by the line about the name it leaves out.
    const TempFolder place("zentavo-rip-place");
    // The bytes FF and FE occur in no valid UTF-8 text.
    const fs::path programs = place.Path() / "Zentavo \xFF\xFE";
    fs::create_directory(programs);
    fs::copy_file(kProgram, programs / "zentavo-rip");
    fs::permissions(programs / "zentavo-rip", fs::perms::owner_all);
    // The bar separates two codec names: MP1V draws no complaint here, while the brace makes the
    // second one invalid.
    std::ofstream(programs / "codecs.ini") << "[MPEG TS]\nvideocodec=MP1V|no{name\n";
    // No codecs.ini lies beside the link, so the program has to look beside the link's target.
    fs::create_symlink(programs / "zentavo-rip", place.Path() / "link");
    const ProcessResult result =
        RunProcess({(place.Path() / "link").string(), "--drive", "Q"}, ErrorOutput::Merge);
    // The rejected name does not stop the program: it goes on to the search and ends there for
    // want of a disc.
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find(
                  "codecs.ini [MPEG TS] videocodec: \"no{name\" is no codec name and is left out"),
              std::string::npos)
        << result.output;
}

TEST_F(HeadlessProgramTest, NoDiscIsAnsweredCancelAndEndsWithCode3) {
    const ProcessResult result = Run({"--drive", "Q"});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("zentavo-rip: DVD not found !. or There is no Video DVD present."
                                 "\n  -> cancel (nobody to ask: standard input is not a terminal)"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("zentavo-rip: no DVD-Video disc was found"), std::string::npos);
}

TEST_F(HeadlessProgramTest, ItDoesNotRunBesideRipper) {
    EnsureApplication();
    QProcess ripper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    ripper.setProcessEnvironment(env);
    // Ripper's error output goes to the test's own, where it helps to explain a failed start.
    ripper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ripper.start(QStringLiteral(ZENTAVO_BIN_DIR "/Ripper"), {});
    ASSERT_TRUE(ripper.waitForStarted(10000));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            // A started process may not hold the lock yet. Only its process id in the first line
            // shows that it does; without this wait zentavo-rip could get there first.
            QFile lock(QString::fromStdString(runtime.String()) + "/Zentavo.lock");
            return lock.open(QIODevice::ReadOnly) &&
                   lock.readLine().trimmed().toLongLong() == ripper.processId();
        },
        std::chrono::seconds(60)));

    const ProcessResult result = Run({"--drive", "Q"});
    // A killed Ripper gets no chance to tidy up, so the last run also shows that whatever it
    // leaves behind does not block a new start.
    ripper.kill();
    ripper.waitForFinished(10000);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, std::string(kProductName) + ": " + kSecondCopyText + "\n");

    // Ripper gone, zentavo-rip runs (and finds no disc in Q:).
    EXPECT_EQ(Run({"--drive", "Q"}).exitCode, 3);
}

}  // namespace
}  // namespace zentavo::test
