// The load step as the user meets it: the drive search with its Retry/Cancel question, the
// "Invalid directory !" message, and the unload when the disc goes away.
#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo {
namespace {

// Loads DVD folders through a catalogue and checks what the user gets: the question or message,
// the tree and list, and the texts of the panel. The harness supplies the files, drives, disc,
// views and message box; a test queues its replies in box.answers and reads back in box.shown what
// was asked. The two kinds of failure differ in what they leave behind: a cancelled search keeps
// the disc loaded before, while an invalid directory or an unload empties the title sets and the
// selection.
constexpr const char* kNotFound =
    "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from load "
    "button.";

class DiscLoadTest : public ::testing::Test, public test::DiscHarness {};

TEST_F(DiscLoadTest, LoadDiscRetriesUntilCancelled) {
    EXPECT_FALSE(catalogue.LoadDisc(0, true));
    EXPECT_TRUE(box.shown.empty());  // quiet

    // Each Retry starts another search, which fails and asks again; Cancel ends the load with
    // false. Two retries and a cancel therefore make exactly three questions.
    box.answers = {MessageAnswer::Retry, MessageAnswer::Retry, MessageAnswer::Cancel};
    EXPECT_FALSE(catalogue.LoadDisc(0, false));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].text, kNotFound);
    EXPECT_EQ(box.shown[0].caption, "Ripper");
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Stop);

    // A retry after the disc arrived loads it.
    box.shown.clear();
    box.answers = {MessageAnswer::Retry};
    // The disc arrives while the question is open, so the search after the answer is the first
    // that can find it. The answer is Retry each time, so finding the disc is what ends the load.
    struct Arrive final : IMessageBox {
        DiscLoadTest* t;
        MessageAnswer Show(const std::string&, const std::string&, MessageButtons,
                           MessageIcon) override {
            t->PutDisc('D');
            return MessageAnswer::Retry;
        }
    } arrive;
    // A local struct cannot reach the test's this by itself, so the pointer must be set before the
    // first question.
    arrive.t = this;
    // The catalogue takes its message box at construction, so this box needs a catalogue, disc and
    // views of its own. The files and drives stay shared: the disc put into D: must be visible to
    // this search too.
    CDvdDisc other(files, drives);
    MemoryTreeView otherTree;
    MemoryListView otherList;
    CCatalogue otherCatalogue(other, otherTree, otherList, panel, arrive, "Ripper");
    EXPECT_TRUE(otherCatalogue.LoadDisc(0, false));
    EXPECT_EQ(other.TitleSets().size(), 1u);
    EXPECT_NE(otherCatalogue.SelectedAngle(), nullptr);
}

TEST_F(DiscLoadTest, CancelKeepsThePreviousDisc) {
    PutDisc('D');
    ASSERT_TRUE(catalogue.LoadDisc(0, true));
    box.answers = {MessageAnswer::Cancel};
    // No drive E: was added, so the search fails and the one queued Cancel answers it.
    EXPECT_FALSE(catalogue.LoadDisc('E', false));
    EXPECT_EQ(disc.TitleSets().size(), 1u);
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");
}

TEST_F(DiscLoadTest, AChosenCopyIsLoadedAsItselfAndNamedOnThePanel) {
    PutDisc('D');
    drives.Add('E', "NTFS", "DATA");
    PutDiscFiles("E:\\Copies\\FILM\\VIDEO_TS");
    ASSERT_TRUE(catalogue.LoadDisc(0, true));
    EXPECT_EQ(movie.GetVariable("_root.discSource"), "D:");  // no label: the place alone

    // The chosen folder is the parent of VIDEO_TS. The disc's folder becomes the VIDEO_TS below
    // it, while the panel shows the chosen folder's own name and path, not the drive's label DATA.
    ASSERT_TRUE(catalogue.LoadChosenFolder("E:\\Copies\\FILM"));
    EXPECT_EQ(disc.GetDiscFolder(), "E:\\Copies\\FILM\\VIDEO_TS");
    EXPECT_NE(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(movie.GetVariable("_root.discSource"), "FILM  (E:\\Copies\\FILM)");
    EXPECT_TRUE(box.shown.empty());

    // A folder without a disc on a drive without one: Cancel keeps the copy and where it is.
    box.answers = {MessageAnswer::Cancel};
    // The copy lies one level deeper, in FILM, and is not picked up from here, so the question
    // appears.
    EXPECT_FALSE(catalogue.LoadChosenFolder("E:\\Copies"));
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(disc.GetDiscFolder(), "E:\\Copies\\FILM\\VIDEO_TS");
    EXPECT_EQ(disc.Place(), (DiscPlace{'E', "E:\\Copies\\FILM\\VIDEO_TS"}));

    catalogue.Unload();
    EXPECT_EQ(movie.GetVariable("_root.discSource"), "");
}

TEST_F(DiscLoadTest, AChosenFileThatHoldsNoDiscIsAnInvalidDirectory) {
    PutDisc('D');
    drives.Add('E', "EXT4", "DATA");
    // The name ends in .iso but the content is only the letter x, so the refusal rests on what the
    // file holds.
    files.AddFile("E:\\Downloads\\notes.iso", std::vector<std::uint8_t>(4096, 'x'));
    // A good disc goes in first, so the empty title sets and tree below show that the failed load
    // dropped it.
    ASSERT_TRUE(catalogue.LoadDisc(0, true));
    // Said once, with no Retry: no disc will ever appear in the file.
    EXPECT_FALSE(catalogue.LoadChosenFolder("E:\\Downloads\\notes.iso"));
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_TRUE(disc.TitleSets().empty());
    EXPECT_EQ(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(tree.ItemCount(), 0u);
}

TEST_F(DiscLoadTest, AFolderWithoutVobFilesIsAnInvalidDirectory) {
    files.AddFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", test::VmgIfo(0x00, 1, 1));
    // With the panel cleared first, the region text checked below must come from this load,
    // although the load fails.
    panel.ClearDiscInfo();
    EXPECT_EQ(catalogue.LoadFolder("D:\\VIDEO_TS"), LoadOutcome::NoUsableAngle);
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Stop);
    EXPECT_EQ(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(movie.GetVariable("_root.region"), "1-2-3-4-5-6-7-8");  // the panel was updated
    ASSERT_NE(disc.GetVmgInfo(), nullptr);
}

TEST_F(DiscLoadTest, TitleSetsWithoutSectorsStayInTheTree) {
    // A VOB file is present here, so the message comes from the empty angle and not from a missing
    // file.
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1});
    test::VtsIfo ifo;
    test::AddPlainChain(ifo, {1}, 1);
    ifo.addresses[0].cellId = 9;  // no extent matches: the angle is empty
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", ifo.Build());
    catalogue.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_EQ(tree.ItemCount(), 3u);
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    // The missing VMG is reported and the load went on.
    EXPECT_EQ(disc.Messages().front(), "video_ts.ifo : file open error");
    EXPECT_EQ(disc.GetVmgInfo(), nullptr);
}

TEST_F(DiscLoadTest, UnloadForgetsTheDiscButNotItsFolder) {
    PutDisc('D');
    // These three checks make sure there is something to forget; otherwise the empty results after
    // Unload would prove nothing.
    ASSERT_EQ(catalogue.LoadFolder("D:\\VIDEO_TS"), LoadOutcome::Loaded);
    ASSERT_NE(catalogue.SelectedAngle(), nullptr);
    ASSERT_EQ(list.GetItemCount(), 1);

    catalogue.Unload();
    EXPECT_TRUE(disc.TitleSets().empty());
    EXPECT_EQ(disc.GetVmgInfo(), nullptr);
    EXPECT_EQ(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(catalogue.SelectedTitleSet(), nullptr);
    EXPECT_EQ(tree.ItemCount(), 0u);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(movie.GetVariable("_root.region"), "");
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");  // kept for a later eject or start
    EXPECT_TRUE(box.shown.empty());
}

}  // namespace
}  // namespace zentavo
