// Output files behind letter paths on a real folder: case-blind lookup of what exists, exact
// names (no wildcards), and deletes that never reach a folder or leave the drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/NativeOutputFiles.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Runs NativeOutputFiles and ResolveOutputPath over a temporary folder that stands behind drive
// C:. The constructor lays out one folder with two files for each test, and the tests then compare
// letter paths with the native paths, sizes and deletions they lead to. Files that should survive
// or vanish are checked directly on disk as well, not only through the return values.
class OutputFilesTest : public ::testing::Test {
  public:
    OutputFilesTest() {
        fs::create_directory(home / "Converted Videos");
        Write(home / "Converted Videos" / "Movie.mpg", 5);
        Write(home / "Converted Videos" / "axb.mpg", 1);
    }

    static void Write(const fs::path& path, int bytes) {
        std::ofstream(path) << std::string(static_cast<std::size_t>(bytes), 'x');
    }

    const test::TempFolder folder{"zentavo-out"};
    const fs::path home = folder.Path();
    // The order of these members matters: home needs folder, drives needs home, and files is built
    // on drives.
    DriveNamespace drives{home.string(), {}, {}};
    NativeOutputFiles files{drives};
};

TEST_F(OutputFilesTest, ExistingNamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(ResolveOutputPath(drives, "c:\\CONVERTED VIDEOS\\movie.MPG"),
              (home / "Converted Videos" / "Movie.mpg").string());
    // The existing folder takes its spelling from disk, while the missing last name is kept as
    // given.
    EXPECT_EQ(ResolveOutputPath(drives, "C:\\converted videos\\New.mp4"),
              (home / "Converted Videos" / "New.mp4").string());
    // The first ".." cancels Converted Videos; the other two have nothing left to climb, so x
    // lands directly in home.
    EXPECT_EQ(ResolveOutputPath(drives, "C:\\Converted Videos\\..\\..\\..\\x"),
              (home / "x").string());  // never above the drive's root
    EXPECT_FALSE(ResolveOutputPath(drives, "Q:\\x"));
    EXPECT_FALSE(ResolveOutputPath(drives, "relative\\x"));

    EXPECT_TRUE(files.Exists("C:\\converted videos\\MOVIE.mpg"));
    EXPECT_TRUE(files.Exists("C:\\Converted Videos"));
    EXPECT_FALSE(files.Exists("C:\\Converted Videos\\a?b.mpg"));  // '?' is a plain character
    EXPECT_FALSE(files.Exists("C:\\Converted Videos\\*.mpg"));
    EXPECT_EQ(files.FileSize("C:\\Converted Videos\\movie.mpg"), std::uint64_t{5});
    EXPECT_FALSE(files.FileSize("C:\\Converted Videos"));
    EXPECT_FALSE(files.FileSize("C:\\Converted Videos\\none.mpg"));
}

TEST_F(OutputFilesTest, RemoveTakesFilesOnlyAndCreateFolderMakesOne) {
    EXPECT_FALSE(files.RemoveFile("C:\\Converted Videos"));
    // As a wildcard this name would match axb.mpg, so the next check makes sure that file is still
    // there.
    EXPECT_FALSE(files.RemoveFile("C:\\Converted Videos\\a?b.mpg"));
    EXPECT_TRUE(fs::exists(home / "Converted Videos" / "axb.mpg"));
    EXPECT_TRUE(files.RemoveFile("C:\\Converted Videos\\MOVIE.MPG"));
    EXPECT_FALSE(fs::exists(home / "Converted Videos" / "Movie.mpg"));
    EXPECT_FALSE(files.RemoveFile("C:\\Converted Videos\\MOVIE.MPG"));

    EXPECT_FALSE(files.CreateFolder("C:\\converted videos"));  // exists already
    EXPECT_TRUE(files.CreateFolder("C:\\Other"));
    EXPECT_TRUE(fs::is_directory(home / "Other"));
    // Only the last folder of a path is created; a missing parent makes the call fail.
    EXPECT_FALSE(files.CreateFolder("C:\\Missing\\Deeper"));
}

}  // namespace
}  // namespace zentavo
