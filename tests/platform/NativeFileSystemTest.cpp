// File search over real folders: case, wildcards and name order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/NativeFileSystem.h"
#include "tests/support/ImageBuilder.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Checks the wildcard matcher on its own, then file search, opening and disc images through a
// NativeFileSystem over a temporary folder. The fixture tests write files below root, map a drive
// letter onto it with a DriveNamespace and build the NativeFileSystem on that, so lookups use
// backslash paths with a letter. The second fixture puts a disc image in the same folder, so that
// a path can run on through the image file. An open FileScan keeps what was read, which is why
// some tests change the disk both during and after one. The last test gives ImageHolding native
// paths directly.
TEST(WildcardMatch, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A '?' needs one character, so it fails on the empty name, while '*' also takes none. "*.*"
    // matches README although that has no dot. In "aXbYbZ" nothing is left for the final c, so the
    // match fails.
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
        // The names on disk mix upper and lower case, so a lookup comparing exact bytes would miss
        // some of them.
        Write("Video_TS/VTS_01_1.VOB", 1000);
        Write("Video_TS/vts_01_2.vob", 20);
        Write("Video_TS/VIDEO_TS.IFO", 2048);
    }
    // Creates or replaces a file of size bytes below root. Its folder must exist already, because
    // an ofstream creates none and a failed open is not reported here.
    void Write(const std::string& name, std::size_t size) {
        std::ofstream(root / name, std::ios::binary) << std::string(size, 'x');
    }

    // Must stay declared before root, which is initialised from it; members are built in order of
    // declaration.
    const test::TempFolder folder{"zentavo-fs"};
    const fs::path root = folder.Path();
};

TEST_F(NativeFileSystemTest, NamesMatchWithoutCaseAtEveryLevel) {
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    // Both VTS_01_1.VOB and vts_01_2.vob match. The result carries the name as spelled on disk,
    // not as asked for.
    auto found = files.FindFirst("D:\\VIDEO_TS\\vts_01_*.vob");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "VTS_01_1.VOB");
    EXPECT_EQ(found->size, 1000u);
    EXPECT_EQ(files.FindFirst("d:\\video_ts\\VTS_01_2.VOB")->size, 20u);
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS\\*.IFO"));
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS")->isFolder);
    EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\vts_02_*.vob"));
    EXPECT_FALSE(files.FindFirst("E:\\VIDEO_TS\\*.IFO"));  // no such drive
    // A path that goes on below a regular file finds nothing when that file is no disc image.
    EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_01_1.VOB\\x"));

    auto file = files.OpenRead("D:\\video_ts\\video_ts.ifo");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetLength(), 2048u);
    char buffer[4096];
    // From offset 2000 only 48 of the 2048 bytes remain, so the read of 4096 returns a short count
    // instead of failing.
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
    // A regular file in the same folder still opens, so the refusals above come from the kind of
    // file and not from the drive or the path.
    EXPECT_TRUE(files.OpenRead("D:\\VIDEO_TS\\VIDEO_TS.IFO"));
}

TEST_F(NativeFileSystemTest, TheFirstMatchInNameOrderWins) {
    Write("Video_TS/vts_01_1.vob", 5);  // a second spelling of the same name
    Write("Video_TS/VTS_01_0.VOB", 7);
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    // Four files match without regard to case. VTS_01_0.VOB sorts first and wins with its 7 bytes,
    // although it was written last.
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\vts_01_*.vob")->size, 7u);
    // The exact spelling asked for exists too, yet gets no preference: capital V sorts before
    // small v in byte order.
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\vts_01_1.vob")->name, "VTS_01_1.VOB");
}

TEST_F(NativeFileSystemTest, FolderListingsAreKeptOnlyWhileAScanIsOpen) {
    const DriveNamespace drives("", {}, {{'D', root.string()}});
    NativeFileSystem files(drives);
    {
        const FileScan scan(files);
        // This miss makes the scan read the folder; the file written next is not in that listing.
        EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB"));
        Write("Video_TS/VTS_02_1.VOB", 3);
        // The scan goes on with the listing it read first.
        EXPECT_FALSE(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB"));
        EXPECT_FALSE(files.OpenRead("D:\\VIDEO_TS\\VTS_02_1.VOB"));
        EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\VTS_01_1.VOB")->size, 1000u);
    }
    // The scan ended with the block, so the folder is read again and the new file of 3 bytes
    // appears.
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\VTS_02_*.VOB")->size, 3u);
    Write("Video_TS/VTS_03_1.VOB", 4);
    EXPECT_TRUE(files.FindFirst("D:\\VIDEO_TS\\VTS_03_*.VOB"));  // no scan: always fresh
}

// Disc images on the native tree: a letter path runs through the image file into its folders.
class NativeImageTest : public NativeFileSystemTest {
  protected:
    // GoogleTest calls only this override, so the base SetUp has to be called here or the plain
    // Video_TS files would be missing.
    void SetUp() override {
        NativeFileSystemTest::SetUp();
        image = test::SmallDiscImage().Build();
        fs::create_directories(root / "Copies");
        WriteImage("Copies/Film.iso", image);
    }
    // Replaces the whole content, so a second call with the same name swaps the image under a file
    // system already in use.
    void WriteImage(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Contents(IFileSystem& files, const std::string& path) {
        const std::unique_ptr<IFile> file = files.OpenRead(path);
        if (!file) return "<none>";
        std::string out(static_cast<std::size_t>(file->GetLength()), '\0');
        out.resize(file->Read(out.data(), out.size()));
        return out;
    }
    std::vector<std::uint8_t> image;
};

TEST_F(NativeImageTest, AnImageOnAPathIsTheFolderItHolds) {
    const DriveNamespace drives("", {}, {{'E', root.string()}});
    NativeFileSystem files(drives);
    // Both passes expect the same answers, so an open scan must not change what a path means.
    for (const bool scanning : {false, true}) {
        SCOPED_TRACE(scanning);
        // The optional lets the scan start only in the second pass and still last to the end of
        // the loop body.
        std::optional<FileScan> scan;
        if (scanning) scan.emplace(files);
        const auto ifo = files.FindFirst("E:\\copies\\FILM.ISO\\video_ts\\*.IFO");
        ASSERT_TRUE(ifo);
        EXPECT_EQ(ifo->name, "VIDEO_TS.IFO");
        EXPECT_TRUE(files.FindFirst("E:\\Copies\\Film.iso\\VIDEO_TS")->isFolder);
        EXPECT_FALSE(files.FindFirst("E:\\Copies\\Film.iso")->isFolder);  // itself, a file
        EXPECT_EQ(Contents(files, "E:\\Copies\\Film.iso\\VIDEO_TS\\vts_01_0.ifo"), "DVDVIDEO-VTS");
        EXPECT_FALSE(files.FindFirst("E:\\Copies\\Film.iso\\VIDEO_TS\\VTS_02_*.VOB"));
        EXPECT_EQ(Contents(files, "E:\\Copies\\Film.iso\\VIDEO_TS"), "<none>");
        // A name missing from a plain folder is still just missing.
        EXPECT_FALSE(files.FindFirst("E:\\VIDEO_TS\\VTS_02_*.VOB"));
        EXPECT_FALSE(files.FindFirst("E:\\Copies\\Other.iso\\VIDEO_TS\\*.IFO"));
    }
}

TEST_F(NativeImageTest, AVirtualDriveCanBeAnImage) {
    // The letter stands for the image file itself, so D: is the root folder inside the image and
    // paths start there.
    const DriveNamespace drives("", {}, {{'D', (root / "Copies" / "Film.iso").string()}});
    NativeFileSystem files(drives);
    EXPECT_EQ(files.FindFirst("D:\\VIDEO_TS\\*.IFO")->name, "VIDEO_TS.IFO");
    EXPECT_EQ(Contents(files, "D:\\VIDEO_TS\\VIDEO_TS.IFO"), "DVDVIDEO-VMG");
    EXPECT_TRUE(files.FindFirst("D:")->isFolder);
    DriveNamespace volumes = drives;
    EXPECT_EQ(volumes.GetVolumeInformation("D:")->label, "Film");  // the disc's, not the file's
}

TEST_F(NativeImageTest, AFileThatIsNoImageHoldsNothing) {
    WriteImage("Copies/notes.iso", std::vector<std::uint8_t>(300 * 2048, 'x'));
    std::vector<std::uint8_t> cut = image;
    // Leaves 200 blocks of 2048 bytes, 409600 in all. The cut is made on a copy, so image stays
    // whole.
    cut.resize(200 * 2048);
    WriteImage("Copies/cut.iso", cut);
    const DriveNamespace drives("", {}, {{'E', root.string()}});
    NativeFileSystem files(drives);
    for (const char* name : {"notes.iso", "cut.iso"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("E:\\Copies\\") + name;
        EXPECT_FALSE(files.FindFirst(path + "\\VIDEO_TS\\*.IFO"));
        EXPECT_FALSE(files.OpenRead(path + "\\VIDEO_TS\\VIDEO_TS.IFO"));
        // Even when nothing can be found inside it, the file itself is still listed as a plain
        // file.
        EXPECT_FALSE(files.FindFirst(path)->isFolder);
    }
}

TEST_F(NativeImageTest, AnImageReadDuringAScanIsReadAgainAfterIt) {
    const DriveNamespace drives("", {}, {{'E', root.string()}});
    NativeFileSystem files(drives);
    const std::string ifo = "E:\\Copies\\Film.iso\\VIDEO_TS\\VIDEO_TS.IFO";
    {
        const FileScan scan(files);
        EXPECT_TRUE(files.FindFirst(ifo));
        // The file now holds 614400 zero bytes and no disc structure, so the next lookup can
        // succeed only from what the scan kept.
        WriteImage("Copies/Film.iso", std::vector<std::uint8_t>(300 * 2048, 0));
        EXPECT_TRUE(files.FindFirst(ifo));  // the scan keeps what it read
    }
    EXPECT_FALSE(files.FindFirst(ifo));
}

TEST(ImageHolding, TheNearestPartThatExistsMustBeARegularFile) {
    const test::TempFolder folder{"zentavo-holding"};
    const fs::path root = folder.Path();
    std::ofstream(root / "disc.iso") << "x";
    fs::create_directories(root / "plain");
    // VIDEO_TS does not exist natively, so the nearest existing part is disc.iso. One byte of
    // content is enough, as only the kind of file counts here.
    EXPECT_EQ(ImageHolding((root / "disc.iso" / "VIDEO_TS").string()),
              (root / "disc.iso").string());
    // Joining an empty part adds a trailing slash, which must not change the answer.
    EXPECT_EQ(ImageHolding((root / "disc.iso" / "VIDEO_TS" / "").string()),
              (root / "disc.iso").string());
    EXPECT_EQ(ImageHolding((root / "disc.iso").string()), std::nullopt);  // it exists itself
    EXPECT_EQ(ImageHolding((root / "plain" / "VIDEO_TS").string()), std::nullopt);
    // Here the nearest existing part is root, a folder, so there is no image.
    EXPECT_EQ(ImageHolding((root / "missing" / "VIDEO_TS").string()), std::nullopt);
}

}  // namespace
}  // namespace zentavo
