// discinfo as a process: its output for odd folders, its errors, and its number format.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/discinfo/Json.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
};

Outcome DiscInfo(const std::string& arguments) {
    const std::string command = std::string(ZENTAVO_BIN_DIR) + "/discinfo " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(DiscInfo, RefusesWhatIsNotAFolder) {
    const Outcome missing = DiscInfo("/nonexistent/zentavo 2>&1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "discinfo: not a folder: /nonexistent/zentavo\n");
    EXPECT_EQ(DiscInfo("2>/dev/null").status, 2);
}

TEST(DiscInfo, AnEmptyFolderIsAnInvalidDirectory) {
    const fs::path empty = fs::temp_directory_path() / "zentavo-discinfo-empty";
    fs::create_directories(empty / "VIDEO_TS");
    const Outcome run = DiscInfo(empty.string());
    fs::remove_all(empty);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "{\"vmg\": null, \"messages\": [\"video_ts.ifo : file open error\"], \"titleSets\": [], "
        "\"treeFilled\": false, \"selected\": null, \"chapterRows\": [], \"panel\": "
        "{\"_root.compression\": \"\", \"_root.tvsys\": \"\", \"_root.aspect\": \"\", "
        "\"_root.scan\": \"\", \"_root.sourceRes\": \"\", \"_root.letter\": \"\", "
        "\"_root.mode\": \"\", \"_root.volume\": \"\", \"_root.region\": \"\"}, "
        "\"invalidDirectory\": true}\n");
}

TEST(DiscInfo, TheVideoTsFolderItselfGivesTheSameCatalogue) {
    const std::string disc = std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc";
    const Outcome parent = DiscInfo(disc);
    const Outcome folder = DiscInfo(disc + "/VIDEO_TS/");
    EXPECT_EQ(parent.status, 0);
    EXPECT_NE(parent.out.find("\"treeFilled\": true"), std::string::npos);
    EXPECT_EQ(parent.out, folder.out);
}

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
