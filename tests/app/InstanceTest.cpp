// One Ripper per user, with real processes: a second copy is refused with the program's text,
// and the lock of a copy that was killed is taken over by the next one.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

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
    }

    void Start(QProcess& process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(home.String()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.String()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.String()));
        env.insert("ZENTAVO_DRIVES", "");
        env.insert("QT_LOGGING_RULES", "zentavo.messages.info=true");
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

    TempFolder home{"zentavo-home"};
    TempFolder runtime{"zentavo-runtime"};
    QProcess first, second, third;
};

TEST_F(InstanceTest, ASecondCopyIsRefusedAndADeadCopysLockIsTakenOver) {
    Start(first);
    ASSERT_TRUE(WaitFor([&] { return LockOwner() == first.processId(); }));

    // The second copy says why and ends; the first goes on.
    Start(second);
    QByteArray said;
    ASSERT_TRUE(WaitFor([&] {
        said += second.readAllStandardError();
        return said.contains(kSecondCopyText);
    })) << said.toStdString();
    EXPECT_TRUE(said.contains(QByteArray(kProductName) + " : " + kSecondCopyText));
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

}  // namespace
}  // namespace zentavo::test
