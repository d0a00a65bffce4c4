// discinfo as a process: its output for odd folders, its errors, and its number format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"
#include "tools/discinfo/Json.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;
using test::ErrorOutput;
using test::ProcessResult;

// Runs the discinfo program as a child process and compares its exit code and printed JSON for
// missing, empty, valid and unreadable discs. DiscInfo puts the program's path in front of the
// arguments, and its second parameter decides what becomes of the error stream. The sample discs
// must already exist in their build folder. The last test starts no process and checks the JSON
// writer directly.
ProcessResult DiscInfo(std::vector<std::string> arguments,
                       ErrorOutput errors = ErrorOutput::Inherit) {
    arguments.insert(arguments.begin(), std::string(ZENTAVO_BIN_DIR) + "/discinfo");
    return test::RunProcess(arguments, errors);
}

TEST(DiscInfo, RefusesWhatIsNotAFolder) {
    // Merging the error stream into the output lets the next lines compare the complaint text
    // itself.
    const ProcessResult missing = DiscInfo({"/nonexistent/zentavo"}, ErrorOutput::Merge);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.output, "discinfo: not a folder or disc image: /nonexistent/zentavo\n");
    EXPECT_EQ(DiscInfo({}, ErrorOutput::Discard).exitCode, 2);
}

// A folder without a readable disc is still a successful run: the exit code is 0 and the failure
// shows only in the JSON, as a message and the invalidDirectory flag.
TEST(DiscInfo, AnEmptyFolderIsAnInvalidDirectory) {
    const test::TempFolder empty("zentavo-discinfo-empty");
    fs::create_directories(empty.Path() / "VIDEO_TS");
    const ProcessResult run = DiscInfo({empty.String()});
    EXPECT_EQ(run.exitCode, 0);
    // The whole text is compared, so key order, spacing and the final newline are fixed too. A new
    // field in the output has to be added here.
    EXPECT_EQ(
        run.output,
        "{\"vmg\": null, \"messages\": [\"video_ts.ifo : file open error\"], \"titleSets\": [], "
        "\"treeFilled\": false, \"selected\": null, \"chapterRows\": [], \"panel\": "
        "{\"_root.compression\": \"\", \"_root.tvsys\": \"\", \"_root.aspect\": \"\", "
        "\"_root.scan\": \"\", \"_root.sourceRes\": \"\", \"_root.letter\": \"\", "
        "\"_root.mode\": \"\", \"_root.volume\": \"\", \"_root.region\": \"\"}, "
        "\"invalidDirectory\": true}\n");
}

TEST(DiscInfo, TheVideoTsFolderItselfGivesTheSameCatalogue) {
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc";
    const ProcessResult parent = DiscInfo({disc});
    const ProcessResult folder = DiscInfo({disc + "/VIDEO_TS/"});
    EXPECT_EQ(parent.exitCode, 0);
    // Without this check the comparison below would also pass if both runs found nothing and
    // printed the same empty catalogue.
    EXPECT_NE(parent.output.find("\"treeFilled\": true"), std::string::npos);
    EXPECT_EQ(parent.output, folder.output);
}

TEST(DiscInfo, AnImageOfADiscGivesTheFoldersCatalogue) {
    const std::string discs = ZENTAVO_SAMPLE_DISC_DIR;
    const ProcessResult folder = DiscInfo({discs + "/ntsc"});
    // Stops the test here if the folder itself gave no catalogue, since equal output would then
    // prove nothing about the image.
    ASSERT_NE(folder.output.find("\"treeFilled\": true"), std::string::npos);
    const ProcessResult image = DiscInfo({discs + "/ntsc.iso"});
    EXPECT_EQ(image.exitCode, 0);
    EXPECT_EQ(image.output, folder.output);
}

TEST(DiscInfo, AFileThatIsNoImageIsAnInvalidDirectory) {
    const test::TempFolder temp("zentavo-discinfo-file");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before discinfo opens it.
    std::ofstream(temp.Path() / "notes.iso") << std::string(600000, 'x');
    // An image of ISO 9660 alone, whose disc the engine could not read, is none either.
    for (const std::string& file : {(temp.Path() / "notes.iso").string(),
                                    std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc-iso9660.iso"}) {
        SCOPED_TRACE(file);
        const ProcessResult run = DiscInfo({file});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find("\"messages\": [\"video_ts.ifo : file open error\"]"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("\"invalidDirectory\": true"), std::string::npos);
    }
}

// Doubles keep a decimal point even when whole (20.0) and get as many digits as reading them back
// exactly needs, so 0.1 + 0.2 shows its rounding error.
TEST(JsonWriter, NumbersAndTexts) {
    JsonWriter j;
    j.BeginArray().Double(20.0).Double(4.8).Double(0.1 + 0.2).Double(1e21).Double(0.5005);
    j.String("a\"b\\c\n\x01").UInt(4294967295u).Int(-1).Bool(false).Null().EndArray();
    EXPECT_EQ(j.Text(),
              "[20.0, 4.8, 0.30000000000000004, 1e+21, 0.5005, \"a\\\"b\\\\c\\n\\u0001\", "
              "4294967295, -1, false, null]");
}

}  // namespace
}  // namespace zentavo
