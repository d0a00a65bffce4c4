// zentavo-rip as a process: its command line errors, a missing disc, and the refusal to run
// beside Ripper. Each runs with a home, settings and runtime folder of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/RipperApp.h"
#include "tests/support/Process.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

constexpr const char* kProgram = ZENTAVO_BIN_DIR "/zentavo-rip";

class HeadlessProgramTest : public ::testing::Test {
  public:
    HeadlessProgramTest() {
        ::setenv("HOME", home.String().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.String() + "/.config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.String().c_str(), 1);
        ::setenv("ZENTAVO_DRIVES", "", 1);
    }
    ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), kProgram);
        return RunProcess(args, ErrorOutput::Merge);
    }

    TempFolder home{"zentavo-rip-home"};
    TempFolder runtime{"zentavo-rip-runtime"};
};

TEST_F(HeadlessProgramTest, AWrongCommandLineGetsTheUsageAndCode2) {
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
        const ProcessResult result = Run({"--drive", "Q"});
        EXPECT_EQ(result.exitCode, 5) << (value ? value : "unset");
        EXPECT_EQ(result.output, std::string("zentavo-rip: ") + kNoHomeText + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "Converted Videos"));
    for (const char* fine : {"/home/ann", "/"}) EXPECT_EQ(HomeFolderProblem(fine), std::nullopt);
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
    ripper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ripper.start(QStringLiteral(ZENTAVO_BIN_DIR "/Ripper"), {});
    ASSERT_TRUE(ripper.waitForStarted(10000));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            QFile lock(QString::fromStdString(runtime.String()) + "/Zentavo.lock");
            return lock.open(QIODevice::ReadOnly) &&
                   lock.readLine().trimmed().toLongLong() == ripper.processId();
        },
        std::chrono::seconds(60)));

    const ProcessResult result = Run({"--drive", "Q"});
    ripper.kill();
    ripper.waitForFinished(10000);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, std::string(kProductName) + ": " + kSecondCopyText + "\n");

    // Ripper gone, zentavo-rip runs (and finds no disc in Q:).
    EXPECT_EQ(Run({"--drive", "Q"}).exitCode, 3);
}

}  // namespace
}  // namespace zentavo::test
