// The single-instance lock against a second lock in this process and against real second
// processes (instance_lock_probe): one that finds it held, and one that dies holding it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/qt/InstanceLock.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

class InstanceLockTest : public testing::Test {
  protected:
    // The probe's answer for name in the test's folder: 0 got the lock, 1 refused.
    int Probe(const std::string& name) {
        return test::RunProcess({ZENTAVO_LOCK_PROBE, name, folder_.String()}).exitCode;
    }
    bool LockFileExists(const std::string& name) const {
        return QFile::exists(QString::fromStdString(folder_.String() + "/" + name + ".lock"));
    }

    test::TempFolder folder_{"zentavo-lock"};
};

TEST_F(InstanceLockTest, SecondLockInThisProcessWaitsForTheFirstToGo) {
    auto first = std::make_unique<InstanceLock>("Zentavo", folder_.String());
    ASSERT_TRUE(first->TryLock());
    EXPECT_TRUE(first->TryLock()) << "holding it already";
    EXPECT_TRUE(LockFileExists("Zentavo"));

    InstanceLock second("Zentavo", folder_.String());
    EXPECT_FALSE(second.TryLock());
    first.reset();
    EXPECT_FALSE(LockFileExists("Zentavo"));
    EXPECT_TRUE(second.TryLock());
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedWhileHeldAndOnlyForTheSameName) {
    EXPECT_EQ(Probe("Zentavo"), 0) << "nobody holds it yet";
    {
        InstanceLock zentavo("Zentavo", folder_.String());
        ASSERT_TRUE(zentavo.TryLock());
        EXPECT_EQ(Probe("Zentavo"), 1);
        EXPECT_EQ(Probe("Kelmora"), 0);

        InstanceLock kelmora("Kelmora", folder_.String());
        EXPECT_TRUE(kelmora.TryLock());
        EXPECT_EQ(Probe("Kelmora"), 1);
    }
    EXPECT_EQ(Probe("Zentavo"), 0);
}

TEST_F(InstanceLockTest, LockOfAKilledCopyIsTakenOver) {
    static int argc = 1;
    static char name[] = "instance_lock_test";
    static char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);

    QProcess holder;
    holder.start(QStringLiteral(ZENTAVO_LOCK_PROBE),
                 {QStringLiteral("Zentavo"), QString::fromStdString(folder_.String()),
                  QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForStarted(-1));
    QByteArray said;
    // The guard is only against a probe that never answers; its speed is not tested.
    while (!said.contains("held") && holder.waitForReadyRead(60000)) said += holder.readAll();
    ASSERT_TRUE(said.contains("held")) << said.toStdString();

    InstanceLock lock("Zentavo", folder_.String());
    EXPECT_FALSE(lock.TryLock()) << "the holder is alive";

    holder.kill();  // SIGKILL: no destructor runs, the lock file stays behind
    ASSERT_TRUE(holder.waitForFinished(-1));
    ASSERT_TRUE(LockFileExists("Zentavo"));
    EXPECT_TRUE(lock.TryLock());
    EXPECT_EQ(Probe("Zentavo"), 1) << "taken over, so held again";
}

TEST_F(InstanceLockTest, RuntimeFolderByDefault) {
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", folder_.String().c_str(), 1), 0);
    InstanceLock lock("Kelmora");
    ASSERT_TRUE(lock.TryLock());
    EXPECT_TRUE(LockFileExists("Kelmora"));
    EXPECT_EQ(Probe("Kelmora"), 1);
}

TEST_F(InstanceLockTest, FolderWhereNoLockCanBeMadeDoesNotStopTheProgram) {
    const std::string file = folder_.String() + "/not-a-folder";
    std::ofstream(file) << "x";
    InstanceLock lock("Zentavo", file);
    EXPECT_TRUE(lock.TryLock());
}

TEST_F(InstanceLockTest, ASecondStartCallsTheRunningCopyToTheFront) {
    int argc = 1;
    char name[] = "instance_lock_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const InstanceBeacon caller("Zentavo", folder_.String());
    EXPECT_FALSE(caller.Call(1000)) << "nobody listens yet";

    // A socket file left by a copy that was killed is no obstacle to the next one.
    std::ofstream(folder_.String() + "/Zentavo.front") << "";
    int calls = 0;
    {
        InstanceBeacon running("Zentavo", folder_.String());
        ASSERT_TRUE(running.Listen([&calls] { ++calls; }));
        EXPECT_TRUE(caller.Call());
        EXPECT_TRUE(caller.Call());
        const QDeadlineTimer deadline(30000);  // only so that a broken run ends
        while (calls < 2 && !deadline.hasExpired()) QCoreApplication::processEvents();
        EXPECT_EQ(calls, 2);
        // Another product's copy is not called.
        EXPECT_FALSE(InstanceBeacon("Kelmora", folder_.String()).Call(1000));
    }
    EXPECT_FALSE(caller.Call(1000)) << "the running copy has gone";
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zentavo
