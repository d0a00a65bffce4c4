// The mount watcher over a table file of the test's own (rewritten in place, then reread), over
// things at the path that are no table, and over the machine's real /proc/self/mounts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/MountWatcher.h"
#include "tests/support/TempFolder.h"

namespace zentavo {

void PrintTo(const MountEntry& e, std::ostream* os) {
    *os << '{' << e.device << ' ' << e.mountPoint << ' ' << e.type << '}';
}

namespace {

const char kBase[] =
    "/dev/vda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n";
const char kDiscLine[] = "/dev/sr0 /media/ann/My\\040Movie udf ro,nosuid,nodev,relatime 0 0\n";
const char kOtherDiscLine[] = "/dev/sr0 /media/ann/OTHER udf ro,relatime 0 0\n";

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// "+" for an arrival, "-" for a removal, then the entry's fields, in the order reported.
struct Recorder {
    std::vector<std::string> notices;
    MountWatcher::Handlers Handlers() {
        const auto note = [this](char sign) {
            return [this, sign](const MountEntry& e) {
                notices.push_back(sign + e.device + "|" + e.mountPoint + "|" + e.type);
            };
        };
        return {note('+'), note('-')};
    }
    std::vector<std::string> Take() { return std::exchange(notices, {}); }
};

class MountWatcherTest : public testing::Test {
  protected:
    std::string TablePath() const { return folder_.String() + "/mounts"; }

    test::TempFolder folder_{"zentavo-mounts"};
    Recorder recorder_;
};

TEST_F(MountWatcherTest, ReportsEachChangeOnceWithRemovalsFirst) {
    WriteFile(TablePath(), std::string(kBase) + kDiscLine);
    MountWatcher watcher(recorder_.Handlers(), TablePath());
    EXPECT_EQ(watcher.Mounts().size(), 3u);
    EXPECT_TRUE(recorder_.Take().empty()) << "what was mounted before is no arrival";

    struct Step {
        const char* what;
        std::string table;
        std::vector<std::string> notices;
    };
    const std::string disc = "/dev/sr0|/media/ann/My Movie|udf";
    const std::string other = "/dev/sr0|/media/ann/OTHER|udf";
    const Step steps[] = {
        {"taken out", kBase, {"-" + disc}},
        {"unchanged", kBase, {}},
        {"inserted", std::string(kBase) + kDiscLine, {"+" + disc}},
        {"swapped", std::string(kBase) + kOtherDiscLine, {"-" + disc, "+" + other}},
        {"table emptied", "", {"-/dev/vda1|/|ext4", "-proc|/proc|proc", "-" + other}},
        {"table back", kBase, {"+/dev/vda1|/|ext4", "+proc|/proc|proc"}},
    };
    for (const Step& step : steps) {
        WriteFile(TablePath(), step.table);
        watcher.Reread();
        EXPECT_EQ(recorder_.Take(), step.notices) << step.what;
        EXPECT_EQ(watcher.Mounts(), ParseMountTable(step.table)) << step.what;
    }
}

TEST_F(MountWatcherTest, MissingTableReadsEmptyUntilItAppears) {
    MountWatcher watcher(recorder_.Handlers(), TablePath());
    EXPECT_TRUE(watcher.Mounts().empty());
    watcher.Reread();
    EXPECT_TRUE(recorder_.Take().empty());

    WriteFile(TablePath(), kDiscLine);
    watcher.Reread();
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"+/dev/sr0|/media/ann/My Movie|udf"});
}

TEST_F(MountWatcherTest, NoTableButAFileIsRead) {
    // A FIFO would block a plain open until a writer came, a device could be read forever.
    const std::string fifo = folder_.String() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder_.String(), std::string("/dev/zero")}) {
        MountWatcher watcher(recorder_.Handlers(), path);
        watcher.Reread();
        EXPECT_TRUE(watcher.Mounts().empty()) << path;
        EXPECT_TRUE(recorder_.Take().empty()) << path;
    }
}

TEST(MountWatcherRealTable, WatchesTheMachinesTableWithoutNotices) {
    static int argc = 1;
    static char name[] = "mount_watcher_test";
    static char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);

    std::ostringstream text;
    text << std::ifstream("/proc/self/mounts").rdbuf();
    const std::vector<MountEntry> table = ParseMountTable(text.str());
    ASSERT_FALSE(table.empty());

    Recorder recorder;
    MountWatcher watcher(recorder.Handlers());
    // Nothing here mounts anything, so the table stays as it was: the same reading, reread
    // from the start of the open file, and no wake-up from the event loop.
    EXPECT_EQ(watcher.Mounts(), table);
    QCoreApplication::processEvents();
    watcher.Reread();
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.Mounts(), table);
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace
}  // namespace zentavo
