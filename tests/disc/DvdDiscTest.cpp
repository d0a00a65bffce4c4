// Drive discovery, the load sequence and the clearing of the disc model.
#include <gtest/gtest.h>

#include "disc/DvdDisc.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo {
namespace {

class DvdDiscTest : public ::testing::Test, public test::DiscHarness {};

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
    CDvdDisc empty(files, none);
    EXPECT_FALSE(empty.FindDvdDrive(0));
}

TEST_F(DvdDiscTest, TitleSetsComeFromTheVobFiles) {
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_04_0.VOB", std::uint64_t{1});
    files.AddFile("D:\\VIDEO_TS\\VTS_03_0.IFO", std::uint64_t{1});  // no VOB: not a title set
    EXPECT_EQ(disc.LoadFolder("D:\\VIDEO_TS"), LoadOutcome::NoUsableAngle);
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

TEST_F(DvdDiscTest, EveryLoadStartsAfresh) {
    PutDisc('D');
    files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{1});  // no IFO: one message
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(disc.Messages().size(), 1u);
    disc.LoadFolder("D:\\VIDEO_TS");
    EXPECT_EQ(disc.Messages().size(), 1u);
    EXPECT_EQ(disc.TitleSets().size(), 2u);

    EXPECT_EQ(disc.LoadFolder("D:\\VIDEO_TS"), LoadOutcome::Loaded);

    disc.Clear();
    EXPECT_TRUE(disc.TitleSets().empty());
    EXPECT_TRUE(disc.Messages().empty());
    EXPECT_EQ(disc.GetVmgInfo(), nullptr);
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");  // kept for a later eject or start
}

TEST_F(DvdDiscTest, AChosenFolderStandsForTheDiscFolderItHoldsElseForItsDrive) {
    drives.Add('E', "NTFS", "DATA");
    PutDiscFiles("E:\\Copies\\FILM\\VIDEO_TS");
    PutDiscFiles("E:\\Flat");  // IFO files right in the folder
    files.AddFile("E:\\Notes\\readme.txt", std::uint64_t{1});
    struct Case {
        const char* chosen;
        DiscPlace place;
    };
    const Case cases[] = {
        {"E:\\Copies\\FILM", {'E', "E:\\Copies\\FILM\\VIDEO_TS"}},
        {"E:\\Copies\\FILM\\", {'E', "E:\\Copies\\FILM\\VIDEO_TS"}},
        {"E:\\Copies\\FILM\\VIDEO_TS", {'E', "E:\\Copies\\FILM\\VIDEO_TS"}},
        {"E:\\Flat", {'E', "E:\\Flat"}},
        {"E:\\Notes", {'E', ""}},  // no disc in it: the whole drive, as it always was
        {"E:\\Copies", {'E', ""}},
        {"E:\\", {'E', ""}},  // a drive's root is the drive
        {"E:", {'E', ""}},
        {"", {'\0', ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(disc.PlaceOfChosen(c.chosen), c.place) << c.chosen;
}

TEST_F(DvdDiscTest, AFolderPlaceHoldsItsDiscWhateverTheFileSystem) {
    PutDisc('D');
    drives.Add('E', "NTFS", "DATA");
    PutDiscFiles("E:\\Copies\\FILM\\VIDEO_TS");
    const DiscPlace copy{'E', "E:\\Copies\\FILM\\VIDEO_TS"};
    ASSERT_TRUE(disc.FindDisc(copy));
    EXPECT_EQ(disc.GetDiscFolder(), copy.folder);
    EXPECT_EQ(disc.Place(), copy);
    EXPECT_EQ(disc.Label(), "FILM");  // a copy is named after its folder, not the hard disk

    // Gone: nothing found, and the disc and its place stay as they were.
    files.Remove("E:\\Copies\\FILM\\VIDEO_TS\\VIDEO_TS.IFO");
    files.Remove("E:\\Copies\\FILM\\VIDEO_TS\\VTS_01_0.IFO");
    EXPECT_FALSE(disc.FindDisc(copy));
    EXPECT_EQ(disc.GetDiscFolder(), copy.folder);
    EXPECT_EQ(disc.Place(), copy);

    // A drive place searches the drives, and the drive found becomes the place.
    drives.Add('D', "UDF", "FILM_DISC");
    ASSERT_TRUE(disc.FindDisc(DiscPlace{}));
    EXPECT_EQ(disc.GetDiscFolder(), "D:\\VIDEO_TS");
    EXPECT_EQ(disc.Place(), (DiscPlace{'D', ""}));
    EXPECT_EQ(disc.Label(), "FILM_DISC");
}

TEST_F(DvdDiscTest, DiscRootIsTheFolderAboveVideoTs) {
    struct Case {
        const char* discFolder;
        const char* root;
    };
    const Case cases[] = {
        {"D:\\VIDEO_TS", "D:"},
        {"D:\\video_ts\\", "D:"},
        {"Z:\\home\\ann\\FILM\\VIDEO_TS", "Z:\\home\\ann\\FILM"},
        {"E:\\Flat", "E:\\Flat"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DiscRoot(c.discFolder), c.root) << c.discFolder;
}

}  // namespace
}  // namespace zentavo
