// Real Kelmora processes copied into folders of their own: one launcher per user beside a
// running Ripper, the real Ripper started from the launcher's folder, and a program that runs on
// after its launcher has closed. Movies of the test's own press the buttons through the movie
// API and log what they see on standard error.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "launcher/LauncherApp.h"
#include "platform/qt/InstanceLock.h"
#include "tests/launcher/LauncherHarness.h"

namespace zentavo::test {
namespace {

// Starts Ripper at once, logs every button change, and quits once the program has ended.
constexpr const char* kRipThenQuitMovie = R"(import QtQuick
Item {
    Component.onCompleted: {
        console.log("buttons " + movie.get("_root.disableMainBtn"));
        movie.fsCommand("ID_FS_rip", "");
    }
    Connections {
        target: movie
        function onVariableChanged(name, value) {
            if (name !== "_root.disableMainBtn") return;
            console.log("buttons " + value);
            if (value === "0") movie.fsCommand("ID_FS_Quit", "");
        }
    }
}
)";

// Starts Ripper at once and, once it runs, lets the launcher quit while it still runs.
constexpr const char* kRipAndLeaveMovie = R"(import QtQuick
Item {
    Component.onCompleted: movie.fsCommand("ID_FS_rip", "")
    Connections {
        target: movie
        function onVariableChanged(name, value) {
            if (name !== "_root.disableMainBtn" || value !== "1") return;
            console.log("buttons 1");
            movie.set("_root.disableMainBtn", "0");
            movie.fsCommand("ID_FS_Quit", "");
        }
    }
}
)";

class LauncherProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        folder.CopyFromBin("Kelmora");
        std::filesystem::permissions(folder.Path("Kelmora"), std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        for (QProcess* p : {&first, &second}) {
            p->kill();
            p->waitForFinished(10000);
        }
        if (ripperPid > 0 && !ProcessGone(ripperPid)) ::kill(ripperPid, SIGKILL);
    }

    void WriteMovie(const char* text) { std::ofstream(folder.Path("mainWin.swf")) << text; }
    void Start(QProcess& process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(home.String()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.String()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.String()));
        env.insert("ZENTAVO_DRIVES", "");
        env.insert("ZENTAVO_CHILD_REPORT", QString::fromStdString(folder.ReportPath()));
        env.insert("ZENTAVO_CHILD_HOLD", QString::fromStdString(folder.HoldPath()));
        env.insert("QT_LOGGING_RULES", "zentavo.messages.info=true");
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString(folder.Path("Kelmora").string()), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // The pid written in a product's lock, once one is there.
    qint64 LockOwner(const char* product) {
        QFile lock(QString::fromStdString(runtime.String()) + "/" + product + ".lock");
        if (!lock.open(QIODevice::ReadOnly)) return 0;
        return lock.readLine().trimmed().toLongLong();
    }
    bool WaitForOutput(QProcess& process, QByteArray& said, const QByteArray& text) {
        return ProcessEventsUntil(
            [&] {
                said += process.readAllStandardError();
                return said.contains(text);
            },
            std::chrono::seconds(60));
    }
    bool WaitForEnd(QProcess& process) {
        return ProcessEventsUntil([&] { return process.state() == QProcess::NotRunning; },
                                  std::chrono::seconds(60));
    }

    ChildFolder folder{"kelmora-folder"};
    TempFolder home{"kelmora-home"};
    TempFolder runtime{"kelmora-runtime"};
    QProcess first, second;
    pid_t ripperPid = 0;
};

TEST_F(LauncherProcessTest, OneLauncherPerUserBesideARunningRipper) {
    folder.CopyFromBin("mainWin.swf");
    folder.CopyFromBin("ZentavoLook");
    // Ripper's lock does not keep the launcher from starting.
    InstanceLock ripper("Zentavo", runtime.String());
    ASSERT_TRUE(ripper.TryLock());
    Start(first);
    ASSERT_TRUE(ProcessEventsUntil([&] { return LockOwner("Kelmora") == first.processId(); },
                                   std::chrono::seconds(60)));

    // A second launcher says why and ends; the first goes on.
    Start(second);
    QByteArray said;
    ASSERT_TRUE(WaitForOutput(second, said, kLauncherSecondCopyText)) << said.toStdString();
    EXPECT_TRUE(said.contains(QByteArray("Kelmora : ") + kLauncherSecondCopyText));
    second.kill();
    second.waitForFinished(10000);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(LockOwner("Kelmora"), first.processId());
}

TEST_F(LauncherProcessTest, TheRealRipperStartsFromTheLaunchersFolder) {
    for (const char* file : {"Ripper", "zentavo.swf", "smallwin.swf", "codecs.ini", "ZentavoLook"})
        folder.CopyFromBin(file);
    std::filesystem::permissions(folder.Path("Ripper"), std::filesystem::perms::owner_all);
    WriteMovie(kRipThenQuitMovie);
    Start(first);

    // Ripper runs beside its launcher, from the launcher's folder, as the launcher's child.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return LockOwner("Zentavo") > 0; }, std::chrono::seconds(60)));
    ripperPid = static_cast<pid_t>(LockOwner("Zentavo"));
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(ripperPid) + "/exe"),
              folder.Path("Ripper"));
    QByteArray said;
    ASSERT_TRUE(WaitForOutput(first, said, "buttons 1")) << said.toStdString();
    EXPECT_TRUE(said.contains("buttons 0") && said.indexOf("buttons 0") < said.indexOf("buttons 1"))
        << "the movie did not start with the buttons enabled";
    EXPECT_EQ(first.state(), QProcess::Running);

    // Ripper ends; the buttons come back and the movie's Quit is obeyed.
    ::kill(ripperPid, SIGTERM);
    ASSERT_TRUE(WaitForEnd(first)) << said.toStdString();
    said += first.readAllStandardError();
    EXPECT_GT(said.lastIndexOf("buttons 0"), said.indexOf("buttons 1")) << said.toStdString();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(LauncherProcessTest, AFolderNameThatIsNotUtf8IsTheFolderUsed) {
    namespace fs = std::filesystem;
    // The programs in a folder whose name no UTF-8 text can hold, started through a link of a
    // plain name: the system still names the real folder.
    const fs::path programs = folder.Path("Zentavo \xFF\xFE 'x'");
    fs::create_directory(programs);
    fs::copy_file(folder.Path("Kelmora"), programs / "Kelmora");
    fs::permissions(programs / "Kelmora", fs::perms::owner_all);
    fs::copy_file(ZENTAVO_TEST_CHILD, programs / "Ripper");
    fs::permissions(programs / "Ripper", fs::perms::owner_all);
    fs::copy(fs::path(ZENTAVO_BIN_DIR) / "ZentavoLook", programs / "ZentavoLook",
             fs::copy_options::recursive);
    std::ofstream(programs / "mainWin.swf") << kRipAndLeaveMovie;
    fs::remove(folder.Path("Kelmora"));
    fs::create_symlink(programs / "Kelmora", folder.Path("Kelmora"));
    Start(first);

    // Its own movie loaded (it starts the program) and its own Ripper runs.
    const ChildReport child = folder.WaitForReport();
    ASSERT_FALSE(child.empty()) << first.readAllStandardError().toStdString();
    const pid_t pid = std::stoi(child.at("pid"));
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"), programs / "Ripper");
    ASSERT_TRUE(WaitForEnd(first));
    EXPECT_EQ(first.exitCode(), 0);
    folder.ReleaseHeld();
}

TEST_F(LauncherProcessTest, AProgramRunsOnAfterItsLauncherHasClosed) {
    folder.InstallChild("Ripper");
    WriteMovie(kRipAndLeaveMovie);
    Start(first);
    const ChildReport child = folder.WaitForReport();
    ASSERT_FALSE(child.empty());
    const pid_t pid = std::stoi(child.at("pid"));

    // The launcher ends by itself, in good order, while its program runs.
    ASSERT_TRUE(WaitForEnd(first));
    EXPECT_TRUE(first.readAllStandardError().contains("buttons 1"));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(ProcessGone(pid));
    EXPECT_NE(ProcessState(pid), 'Z');
    folder.ReleaseHeld();
}

}  // namespace
}  // namespace zentavo::test
