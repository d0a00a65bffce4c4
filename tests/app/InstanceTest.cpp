// One Ripper per user, with real processes: a second copy is refused with the program's text,
// and the lock of a copy that was killed is taken over by the next one, also when many copies
// start at the same moment.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>
#include <memory>
#include <vector>

#include "app/RipperApp.h"
#include "tests/app/AppHarness.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

class InstanceTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override {
        for (QProcess* p : {&first, &second, &third}) {
            p->kill();
            p->waitForFinished(10000);
        }
        KillCrowd();
    }

    // homeValue: HOME's value, or null to leave it unset.
    void Start(QProcess& process, const char* homeValue = nullptr, bool homeGiven = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(home.String()));
        if (homeGiven && homeValue) env.insert("HOME", QString::fromUtf8(homeValue));
        if (homeGiven && !homeValue) env.remove("HOME");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.String()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.String()));
        env.insert("ZENTAVO_DRIVES", "");
        // What each copy told the user, and when its window showed its first frame.
        env.insert(
            "QT_LOGGING_RULES",
            "zentavo.messages.info=true;zentavo.startup.info=true;zentavo.instance.info=true");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(ZENTAVO_BIN_DIR "/Ripper"), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // The pid written in the lock, once one is there.
    qint64 LockOwner() {
        QFile lock(QString::fromStdString(runtime.String()) + "/Zentavo.lock");
        if (!lock.open(QIODevice::ReadOnly)) return 0;
        return lock.readLine().trimmed().toLongLong();
    }
    bool WaitFor(const std::function<bool()>& done) {
        return ProcessEventsUntil(done, std::chrono::seconds(60));
    }

    // A copy of the crowd started together, and what it has written to standard error.
    struct Copy {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QByteArray said;
        bool Refused() const { return said.contains(kSecondCopyText); }
        bool ShowsWindow() const { return said.contains("first frame"); }
    };
    // Starts count copies at once and waits until each has either shown its window or refused
    // to run (a refused copy waits on its message box until it is killed).
    void StartCrowd(int count) {
        crowd.resize(static_cast<std::size_t>(count));
        for (Copy& copy : crowd) Start(*copy.process);
        const bool settled = WaitFor([&] {
            bool all = true;
            for (Copy& copy : crowd) {
                copy.said += copy.process->readAllStandardError();
                all = all && (copy.Refused() || copy.ShowsWindow() ||
                              copy.process->state() == QProcess::NotRunning);
            }
            return all;
        });
        ASSERT_TRUE(settled);
    }
    void KillCrowd() {
        for (Copy& copy : crowd) {
            copy.process->kill();
            copy.process->waitForFinished(10000);
        }
        crowd.clear();
    }

    TempFolder home{"zentavo-home"};
    TempFolder runtime{"zentavo-runtime"};
    QProcess first, second, third;
    std::vector<Copy> crowd;
};

TEST_F(InstanceTest, ASecondCopyIsRefusedAndADeadCopysLockIsTakenOver) {
    Start(first);
    ASSERT_TRUE(WaitFor([&] { return LockOwner() == first.processId(); }));

    // The second copy says why and ends; the first goes on, and comes to the front.
    QByteArray firstSaid;
    ASSERT_TRUE(WaitFor([&] {
        firstSaid += first.readAllStandardError();
        return firstSaid.contains("first frame");
    }));
    Start(second);
    QByteArray said;
    ASSERT_TRUE(WaitFor([&] {
        said += second.readAllStandardError();
        return said.contains(kSecondCopyText);
    })) << said.toStdString();
    EXPECT_TRUE(said.contains(QByteArray(kProductName) + " : " + kSecondCopyText));
    EXPECT_TRUE(WaitFor([&] {
        firstSaid += first.readAllStandardError();
        return firstSaid.contains("this window comes to the front");
    })) << firstSaid.toStdString();
    second.kill();
    second.waitForFinished(10000);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(LockOwner(), first.processId());

    // A copy killed without a chance to clean up leaves its lock; the next one takes it over.
    first.kill();
    first.waitForFinished(10000);
    Start(third);
    EXPECT_TRUE(WaitFor([&] { return LockOwner() == third.processId(); }));
    EXPECT_EQ(third.state(), QProcess::Running);
}

TEST_F(InstanceTest, WithoutAHomeFolderRipperSaysSoAndTakesNothing) {
    // The lock is taken after the check: a refused copy never keeps another from running.
    const char* const homes[] = {nullptr, ""};
    for (const char* value : homes) {
        Start(first, value, true);
        QByteArray said;
        ASSERT_TRUE(WaitFor([&] {
            said += first.readAllStandardError();
            return said.contains(kNoHomeText);
        })) << said.toStdString();
        EXPECT_TRUE(said.contains(QByteArray(kProductName) + " : " + kNoHomeText));
        EXPECT_EQ(LockOwner(), 0);
        first.kill();
        first.waitForFinished(10000);
    }
}

TEST_F(InstanceTest, OfManyCopiesStartedAtOnceExactlyOneRunsAlsoAfterTheRunningOneIsKilled) {
    // The first crowd finds no lock; the second finds the one a killed copy left behind, and
    // all of its copies try to take that over at the same moment.
    for (const char* round : {"no lock yet", "a dead copy's lock"}) {
        SCOPED_TRACE(round);
        StartCrowd(20);
        int windows = 0, refused = 0;
        const Copy* running = nullptr;
        for (const Copy& copy : crowd) {
            EXPECT_FALSE(copy.Refused() && copy.ShowsWindow()) << copy.said.toStdString();
            if (copy.ShowsWindow()) {
                ++windows;
                running = &copy;
            }
            if (copy.Refused()) {
                ++refused;
                EXPECT_TRUE(copy.said.contains(QByteArray(kProductName) + " : " + kSecondCopyText));
            }
        }
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(refused, 19);
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->process->state(), QProcess::Running);
        EXPECT_EQ(LockOwner(), running->process->processId());

        // kill -9: the lock file stays behind with the dead copy's pid in it.
        running->process->kill();
        running->process->waitForFinished(10000);
        KillCrowd();
    }
    Start(third);
    EXPECT_TRUE(WaitFor([&] { return LockOwner() == third.processId(); }));
    EXPECT_EQ(third.state(), QProcess::Running);
}

}  // namespace
}  // namespace zentavo::test
