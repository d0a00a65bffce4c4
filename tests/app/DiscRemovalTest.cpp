// A disc taken out while the window rips it: its virtual drive's folder renamed away, or its
// mount gone from the mount table. The window empties its views at once, the rip ends through
// the Try Again / Finish question, the drive is unlocked, and putting the disc back shows it
// again. The engine is the fake: it ends the attempt as an engine does whose input went away.
#include <QTreeWidget>
#include <filesystem>

#include "catalogue/Catalogue.h"
#include "rip/RipState.h"
#include "rip/RipTexts.h"
#include "tests/app/AppHarness.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;
using Lock = FakeDriveControl::Request;

class DiscRemovalTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A copy of its own: the test takes it out of its drive.
        fs::copy(ZENTAVO_SAMPLE_DISC_DIR "/ntsc", Disc(), fs::copy_options::recursive);
        qputenv("ZENTAVO_DRIVES", QByteArray::fromStdString("D=" + Disc().string()));
        settings.WriteText("LockDVDWhileRipping", "1");
    }
    fs::path Disc() const { return drive.Path() / "ntsc"; }

    int TreeItems() { return static_cast<QTreeWidget*>(window->TreeWidget())->topLevelItemCount(); }
    int ListItems() { return static_cast<QTreeWidget*>(window->ListWidget())->topLevelItemCount(); }
    int Questions() const {
        int n = 0;
        for (const auto& shown : box.shown) n += shown.text == texts::kRetryQuestion;
        return n;
    }

    TempFolder drive{"zentavo-drive"};
};

// A change of the mount table or of a virtual drive's folder, handled once it has settled.
void Notice(CRipperDlg& w) {
    w.RereadMounts();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.DeviceNoticesPending(); }));
}

TEST_F(DiscRemovalTest, TheWindowEmptiesItsViewsAndTheRipEndsThroughTheQuestion) {
    enum class Removal { FolderRenamed, MountGone };
    struct Case {
        const char* name;
        Removal removal;
        bool progressFirst;  // the engine had reported progress before the disc went
        std::deque<MessageAnswer> answers;
    };
    const Case cases[] = {
        {"folder renamed before the first progress",
         Removal::FolderRenamed,
         false,
         {MessageAnswer::No}},
        {"folder renamed after progress, Try Again, then Finish",
         Removal::FolderRenamed,
         true,
         {MessageAnswer::Yes, MessageAnswer::No}},
        {"mount gone before the first progress", Removal::MountGone, false, {MessageAnswer::No}},
    };
    const std::string mounted = "/dev/sr0 /media/cdrom udf ro 0 0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountTable(c.removal == Removal::MountGone ? mounted : "");
        box = FakeMessageBox();
        driveControl = FakeDriveControl();
        CRipperDlg& w = Open();
        ASSERT_TRUE(WaitForDisc());
        ASSERT_GT(TreeItems(), 0);
        ASSERT_EQ(Var("_root.tvsys"), "NTSC");

        // The attempt under way when the disc goes ends without another reading of progress,
        // with the read error the engine reports when its input is gone; the attempts after it
        // find nothing to read and end at once.
        if (c.progressFirst) {
            engine.ScriptItem({{0.4f, 2}, {-1.0f, -1}}, JobOutcome::ReadError);
        } else {
            engine.ScriptItem({{0.0f, 0}, {-1.0f, -1}});
        }
        box.answers = c.answers;
        w.OnFSCommand("ID_FS_Start", "");
        ASSERT_TRUE(w.Rip().ripActive);
        if (c.progressFirst) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return w.Rip().progressSeen; }));
        }

        if (c.removal == Removal::FolderRenamed) {
            fs::rename(Disc(), drive.Path() / "taken-out");
        } else {
            MountTable("");
        }
        Notice(w);
        // The views empty at once, the rip still running.
        EXPECT_EQ(TreeItems(), 0);
        EXPECT_EQ(ListItems(), 0);
        EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
        EXPECT_EQ(w.Catalogue().SelectedTitleSet(), nullptr);
        EXPECT_EQ(Var("_root.tvsys"), "");
        EXPECT_EQ(Var("_root.aspect"), "");

        ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
        EXPECT_EQ(Questions(), static_cast<int>(c.answers.size()));
        for (const auto& shown : box.shown) {
            EXPECT_EQ(shown.text, texts::kRetryQuestion) << "nothing else is said";
            EXPECT_EQ(shown.caption, texts::kRetryCaption);
            EXPECT_EQ(shown.buttons, MessageButtons::YesNo);
        }
        EXPECT_EQ(Var("_root.stopBtn"), "1");
        EXPECT_EQ(Var("_root.Progress_mc._xscale"), "0");
        EXPECT_EQ(Var("_root.progresstxt"), "");
        EXPECT_FALSE(engine.holdsItem);
        EXPECT_TRUE(w.isVisible());
        // Locked at the start, unlocked at the end.
        ASSERT_FALSE(driveControl.requests.empty());
        EXPECT_EQ(driveControl.requests.front(), (Lock{Lock::Kind::Lock, 'D', true}));
        EXPECT_EQ(driveControl.requests.back(), (Lock{Lock::Kind::Lock, 'D', false}));
        EXPECT_EQ(TreeItems(), 0);

        // The disc put back is shown again, without a question.
        const std::size_t told = box.shown.size();
        if (c.removal == Removal::FolderRenamed) {
            fs::rename(drive.Path() / "taken-out", Disc());
        } else {
            MountTable(mounted);
        }
        Notice(w);
        EXPECT_TRUE(WaitForDisc());
        EXPECT_GT(TreeItems(), 0);
        EXPECT_EQ(Var("_root.tvsys"), "NTSC");
        EXPECT_EQ(box.shown.size(), told);
        window.reset();
    }
}

}  // namespace
}  // namespace zentavo::test
