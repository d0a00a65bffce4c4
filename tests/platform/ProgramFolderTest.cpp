// The program's folder and name as the system gives them, a folder Qt cannot name included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

// Checks how LocateProgram splits a program's path into a folder with its trailing slash and a
// name without its last extension. Plain paths are split as text, while a folder whose name is not
// UTF-8 comes back as a path through an open descriptor.
TEST(ProgramFolder, FolderAndNameOfAPlainPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // Only the last extension goes, so Kelmora.x.y gives Kelmora.x, and the dot in z.v2 stays
    // because it belongs to the folder.
    const Case cases[] = {
        {"/opt/zentavo/Ripper", "/opt/zentavo/", "Ripper"},
        {"/opt/my 'zentavo'/Ripper.bin", "/opt/my 'zentavo'/", "Ripper"},
        {"/opt/z.v2/Kelmora.x.y", "/opt/z.v2/", "Kelmora.x"},
        {"/Ripper", "/", "Ripper"},
    };
    for (const Case& c : cases) {
        const auto location = LocateProgram(c.path);
        ASSERT_TRUE(location) << c.path;
        EXPECT_EQ(location->folder, c.folder) << c.path;
        EXPECT_EQ(location->name, c.name) << c.path;
    }
    // Without a slash there is no folder to report.
    EXPECT_EQ(LocateProgram("Ripper"), std::nullopt);
}

TEST(ProgramFolder, AFolderThatIsNotUtf8IsReachedThroughItsDescriptor) {
    const test::TempFolder place("zentavo-program");
    // The bytes FF and FE never occur in valid UTF-8.
    const std::filesystem::path folder = place.Path() / "Zentavo \xFF\xFE";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "codecs.ini") << "[MPEG TS]\n";

    const auto location = LocateProgram((folder / "Ripper").string());
    ASSERT_TRUE(location);
    const std::string prefix = "/proc/" + std::to_string(::getpid()) + "/fd/";
    EXPECT_EQ(location->folder.rfind(prefix, 0), 0u) << location->folder;
    EXPECT_EQ(location->folder.back(), '/');
    EXPECT_EQ(location->name, "Ripper");
    // The very folder, whatever its name: its files are there.
    EXPECT_TRUE(std::filesystem::is_regular_file(location->folder + "codecs.ini"));
    EXPECT_TRUE(std::filesystem::equivalent(location->folder, folder));

    // This folder was never created, so there is nothing to open a descriptor on.
    EXPECT_EQ(LocateProgram(place.String() + "/gone \xFF/Ripper"), std::nullopt);
}

}  // namespace
}  // namespace zentavo
