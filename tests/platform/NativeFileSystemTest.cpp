// File search over real folders: case, wildcards and name order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/NativeFileSystem.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

TEST(WildcardMatch, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"vts_01_*.vob", "VTS_01_1.VOB", true},
        {"vts_01_*.vob", "VTS_01_0.VOB", true},
        {"vts_01_*.vob", "VTS_02_1.VOB", false},
        {"*.IFO", "video_ts.ifo", true},
        {"*.IFO", "VIDEO_TS.BUP", false},
        {"?TS_01_0.IFO", "VTS_01_0.IFO", true},
        {"?", "", false},
        {"*", "", true},
        {"*.*", "README", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"VIDEO_TS", "video_ts", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class NativeFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root / "Video_TS");
        Write("Video_TS/VTS_01_1.VOB", 1000);
        Write("Video_TS/vts_01_2.vob", 20);
        Write("Video_TS/VIDEO_TS.IFO", 2048);
    }
    void Write(const std::string& name, std::size_t size) {
        std::ofstream(root / name, std::ios::binary) << std::string(size, 'x');
    }

    const test::TempFolder folder{"zentavo-fs"};
    const fs::path root = folder.Path();
};

TEST_F(NativeFileSystemTest, NamesMatchWithoutCaseAtEveryLevel) {
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    auto found = files.FindFirst("D:\\VIDEO_TS\\vts_01_*.vob");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "VTS_01_1.VOB");
    EXPECT_EQ(found->size, 1000u);
    EXPECT_EQ(files.FindFirst("d:\\video_ts\\VTS_01_2.VOB")->size, 20u);
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS\\*.IFO"));
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS")->isFolder);
    EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\vts_02_*.vob"));
    EXPECT_FALSE(files.FindFirst("E:\\VIDEO_TS\\*.IFO"));  // no such drive
    EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_01_1.VOB\\x"));

    auto file = files.OpenRead("D:\\video_ts\\video_ts.ifo");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetLength(), 2048u);
    char buffer[4096];
    EXPECT_TRUE(file->Seek(2000));
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 48u);
    EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS"));  // a folder is not a file
    EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS\\missing.ifo"));
}

TEST_F(NativeFileSystemTest, OnlyRegularFilesAreOpened) {
    // A FIFO named like a disc's file has no writer: opening it for reading as a plain open does
    // would wait for ever. The alarm turns such a hang into a failure of this test.
    ASSERT_EQ(::mkfifo((root / "Video_TS" / "VTS_01_0.IFO").c_str(), 0600), 0);
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    ::alarm(20);
    EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS\\vts_01_0.ifo"));
    EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS"));  // nor a folder
    EXPECT_FALSE(OpenNativeFile("/dev/null"));     // nor a device
    ::alarm(0);
    EXPECT_TRUE(files.OpenRead("D:\\VIDEO_TS\\VIDEO_TS.IFO"));
}

TEST_F(NativeFileSystemTest, TheFirstMatchInNameOrderWins) {
    Write("Video_TS/vts_01_1.vob", 5);  // a second spelling of the same name
    Write("Video_TS/VTS_01_0.VOB", 7);
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\vts_01_*.vob")->size, 7u);
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\vts_01_1.vob")->name, "VTS_01_1.VOB");
}

TEST_F(NativeFileSystemTest, FolderListingsAreKeptOnlyWhileAScanIsOpen) {
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    {
        const FileScan scan(files);
        EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB"));
        Write("Video_TS/VTS_02_1.VOB", 3);
        // The scan goes on with the listing it read first.
        EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB"));
        EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS\\VTS_02_1.VOB"));
        EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\VTS_01_1.VOB")->size, 1000u);
    }
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB")->size, 3u);
    Write("Video_TS/VTS_03_1.VOB", 4);
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS\\VTS_03_*.VOB"));  // no scan: always fresh
}

}  // namespace
}  // namespace zentavo
