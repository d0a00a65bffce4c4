// Drive discovery, the load sequence and the unload of the disc model.
#include <gtest/gtest.h>

#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/IfoBuilder.h"
#include "titles/Catalogue.h"

namespace zentavo {
namespace {

constexpr const char* kNotFound =
    "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from load "
    "button.";

class DvdDiscTest : public ::testing::Test, public test::DiscHarness {
  public:
    // A small but complete disc on a drive.
    void PutDisc(char letter, const std::string& fileSystem = "UDF") {
        drives.Add(letter, fileSystem);
        const std::string folder = std::string(1, letter) + ":\\VIDEO_TS\\";
        files.AddFile(folder + "VIDEO_TS.IFO", test::VmgIfo(0xFE, 1, 1));
        test::VtsIfo ifo;
        test::AddPlainChain(ifo, {1}, 2);
        files.AddFile(folder + "VTS_01_0.IFO", ifo.Build());
        files.AddFile(folder + "VTS_01_1.VOB", std::uint64_t{4096});
    }
};

TEST_F(DvdDiscTest, TheScanStartsAtDAndTakesTheFirstDisc) {
    PutDisc('C');
    PutDisc('D');
    PutDisc('F');
    EXPECT_TRUE(disc.FindDvdDrive(0));
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");
    EXPECT_EQ(drives.queried, std::vector<std::string>{"D:"});  // F is never looked at
}

TEST_F(DvdDiscTest, OnlyUdfVolumesWithIfoFilesQualify) {
    PutDisc('C');            // never scanned
    PutDisc('E', "NTFS");    // a copied folder on a hard disk
    PutDisc('G', "udf");     // the name is compared exactly
    drives.Add('H', "UDF");  // no VIDEO_TS
    drives.Add('I', "");     // no medium
    EXPECT_FALSE(disc.FindDvdDrive(0));
    EXPECT_EQ(drives.queried, (std::vector<std::string>{"E:", "G:", "H:", "I:"}));
    EXPECT_EQ(disc.GetDiscFolder(), "");

    EXPECT_FALSE(disc.FindDvdDrive('E'));
    PutDisc('C', "UDF");
    EXPECT_TRUE(disc.FindDvdDrive('C'));  // a letter given is tested whatever it is
    EXPECT_EQ(disc.GetDiscFolder(), "C:\\VIDEO_TS");

    test::FakeDrives none;
    CDvdDisc empty(files, none, box, catalogue, "Ripper");
    EXPECT_FALSE(empty.FindDvdDrive(0));
}

TEST_F(DvdDiscTest, LoadDiscRetriesUntilCancelled) {
    EXPECT_FALSE(disc.LoadDisc(0, true));
    EXPECT_TRUE(box.shown.empty());  // quiet

    box.answers = {MessageAnswer::Retry, MessageAnswer::Retry, MessageAnswer::Cancel};
    EXPECT_FALSE(disc.LoadDisc(0, false));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].text, kNotFound);
    EXPECT_EQ(box.shown[0].caption, "Ripper");
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Stop);

    // A retry after the disc arrived loads it.
    box.shown.clear();
    box.answers = {MessageAnswer::Retry};
    struct Arrive final : IMessageBox {
        DvdDiscTest* t;
        MessageAnswer Show(const std::string&, const std::string&, MessageButtons,
                           MessageIcon) override {
            t->PutDisc('D');
            return MessageAnswer::Retry;
        }
    } arrive;
    arrive.t = this;
    CDvdDisc other(files, drives, arrive, catalogue, "Ripper");
    catalogue.Connect(other);
    EXPECT_TRUE(other.LoadDisc(0, false));
    EXPECT_EQ(other.TitleSets().size(), 1u);
    EXPECT_NE(other.selectedAngle, nullptr);
}

TEST_F(DvdDiscTest, CancelKeepsThePreviousDisc) {
    PutDisc('D');
    ASSERT_TRUE(disc.LoadDisc(0, true));
    box.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(disc.LoadDisc('E', false));
    EXPECT_EQ(disc.TitleSets().size(), 1u);
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");
}

TEST_F(DvdDiscTest, TitleSetsComeFromTheVobFiles) {
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_04_0.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_03_0.IFO", std::uint64_t{1});  // no VOB: not a title set
    disc.LoadFolder("D:\\VIDEO_TS");
    std::vector<int> numbers;
    for (const auto& ts : disc.TitleSets()) numbers.push_back(ts->number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4}));

    files.AddFile("D:\\VIDEO_TS\\VTS_03_0.VOB", std::uint64_t{1});
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(disc.TitleSets().size(), 4u);
}

TEST_F(DvdDiscTest, FolderRule) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {{"E:\\", "E:\\VIDEO_TS"},
                          {"E:", "E:\\VIDEO_TS"},
                          {"C:\\Movies\\VIDEO_TS\\", "C:\\Movies\\VIDEO_TS\\"},
                          {"C:\\Movies\\VIDEO_TS", "C:\\Movies\\VIDEO_TS"}};
    for (const Case& c : cases) {
        disc.LoadFolder(c.path);
        EXPECT_EQ(disc.GetDiscFolder(), c.folder) << c.path;
    }
    // The file names are joined to the folder without doubling its backslash.
    EXPECT_EQ(files.Searches().back(), "C:\\Movies\\VIDEO_TS\\vts_99_*.vob");
}

TEST_F(DvdDiscTest, AFolderWithoutVobFilesIsAnInvalidDirectory) {
    files.AddFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", test::VmgIfo(0x00, 1, 1));
    panel.ClearDiscInfo();
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Stop);
    EXPECT_EQ(disc.selectedAngle, nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(movie.GetVariable("_root.region"), "1-2-3-4-5-6-7-8");  // the panel was updated
    ASSERT_NE(disc.GetVmgInfo(), nullptr);
}

TEST_F(DvdDiscTest, TitleSetsWithoutSectorsStayInTheTree) {
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1});
    test::VtsIfo ifo;
    test::AddPlainChain(ifo, {1}, 1);
    ifo.addresses[0].cellId = 9;  // no extent matches: the angle is empty
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", ifo.Build());
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_EQ(tree.ItemCount(), 3u);
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    // The missing VMG is reported and the load went on.
    EXPECT_EQ(disc.Messages().front(), "video_ts.ifo : file open error");
    EXPECT_EQ(disc.GetVmgInfo(), nullptr);
}

TEST_F(DvdDiscTest, EveryLoadStartsAfresh) {
    PutDisc('D');
    files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{1});  // no IFO: one message
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(disc.Messages().size(), 1u);
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(disc.Messages().size(), 1u);
    EXPECT_EQ(disc.TitleSets().size(), 2u);

    disc.Clear();
    EXPECT_TRUE(disc.TitleSets().empty());
    EXPECT_TRUE(disc.Messages().empty());
    EXPECT_EQ(disc.GetVmgInfo(), nullptr);
    EXPECT_EQ(disc.selectedAngle, nullptr);
    EXPECT_EQ(disc.selectedTitleSet, nullptr);
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");  // kept for a later eject or start
}

}  // namespace
}  // namespace zentavo
