// The Debian package as `cpack` builds it: the program folder under /usr/lib/zentavo with the
// lower-case commands that link to it, dependencies from the programs' libraries and the run-time
// modules they load, the licence in the machine-readable copyright file, programs built with
// Debian's hardening, and no lintian errors or hardening findings (its other findings are
// printed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

bool Missing(const char* tool) {
    return std::string(tool).empty();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The programs the build made (comma-separated: a semicolon would split the definition).
std::vector<std::string> BuiltPrograms() {
    std::vector<std::string> programs;
    std::stringstream in(ZENTAVO_PROGRAMS);
    for (std::string program; std::getline(in, program, ',');)
        if (!program.empty()) programs.push_back(program);
    return programs;
}

// One package for the whole suite: packing it takes seconds, and no test changes it.
class PackageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (Missing(ZENTAVO_DPKG_DEB) || Missing(ZENTAVO_DPKG_SHLIBDEPS)) return;
        folder_ = std::make_unique<TempFolder>("zentavo-deb");
        const ProcessResult packed =
            RunProcess({ZENTAVO_CPACK, "--config", ZENTAVO_BINARY_DIR "/CPackConfig.cmake", "-B",
                        (folder_->Path() / "out").string()},
                       ErrorOutput::Merge);
        packOutput_ = packed.output;
        if (packed.exitCode != 0) return;
        for (const fs::directory_entry& file : fs::directory_iterator(folder_->Path() / "out"))
            if (file.path().extension() == ".deb") deb_ = file.path();
        if (!deb_.empty()) RunProcess({ZENTAVO_DPKG_DEB, "-x", deb_.string(), Unpacked().string()});
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        if (Missing(ZENTAVO_DPKG_DEB) || Missing(ZENTAVO_DPKG_SHLIBDEPS))
            GTEST_SKIP() << "dpkg-dev is not installed";
        ASSERT_FALSE(deb_.empty()) << packOutput_;
    }

    static fs::path Unpacked() { return folder_->Path() / "root"; }
    static std::string Field(const char* name) {
        return RunProcess({ZENTAVO_DPKG_DEB, "-f", deb_.string(), name}).output;
    }

    static std::unique_ptr<TempFolder> folder_;
    static std::string packOutput_;
    static fs::path deb_;
};

std::unique_ptr<TempFolder> PackageTest::folder_;
std::string PackageTest::packOutput_;
fs::path PackageTest::deb_;

// What each program is called on the command line; the program folder keeps its own names.
struct Command {
    const char* program;
    const char* command;
};
const std::vector<Command> kCommands = {
    {"Ripper", "zentavo"}, {"Kelmora", "kelmora"}, {"zentavo-rip", "zentavo-rip"}};

TEST_F(PackageTest, InstallsLowerCaseCommandsThatLinkIntoTheProgramFolder) {
    const std::string contents = RunProcess({ZENTAVO_DPKG_DEB, "-c", deb_.string()}).output;
    const std::vector<std::string> built = BuiltPrograms();
    for (const Command& row : kCommands) {
        if (std::find(built.begin(), built.end(), row.program) == built.end()) continue;
        SCOPED_TRACE(row.program);
        const std::string program = std::string("./usr/lib/zentavo/") + row.program + "\n";
        EXPECT_TRUE(Contains(contents, program));
        EXPECT_TRUE(Contains(contents, std::string("./usr/bin/") + row.command +
                                           " -> ../lib/zentavo/" + row.program + "\n"));
        EXPECT_TRUE(
            Contains(contents, std::string("./usr/share/man/man1/") + row.command + ".1.gz\n"));
    }
    // Nothing else in /usr/bin: Debian's /usr/bin/ripper and ripper(1) are another program's.
    const std::regex command("\\./usr/bin/([^ \n]+)");
    int commands = 0;
    for (auto line = std::sregex_iterator(contents.begin(), contents.end(), command);
         line != std::sregex_iterator(); ++line, ++commands) {
        const std::string name = (*line)[1];
        EXPECT_EQ(name, std::regex_replace(name, std::regex("[A-Z]"), "")) << name;
    }
    EXPECT_EQ(commands, static_cast<int>(built.size()));
    EXPECT_FALSE(Contains(contents, "/man1/Ripper.1.gz"));
    for (const char* entry :
         {"./usr/lib/zentavo/zentavo.swf\n", "./usr/lib/zentavo/ZentavoLook/qmldir\n",
          "./usr/lib/zentavo/ripperhelp.chm\n", "./usr/share/doc/zentavo/copyright\n"})
        EXPECT_TRUE(Contains(contents, entry)) << entry;
}

TEST_F(PackageTest, DependsOnWhatTheProgramsLinkAndLoad) {
    const std::string depends = Field("Depends");
    // Found from the programs' libraries, and named for what they load at run time.
    for (const char* package :
         {"libvlc5", "libdvdread8", "libavcodec59", "libavformat59", "libavutil57", "libqt6quick6",
          "libqt6widgets6", "qml6-module-qtquick,", "qml6-module-qtquick-controls",
          "qml6-module-qtquick-templates", "qml6-module-qtquick-layouts",
          "qml6-module-qtquick-window", "qml6-module-qtqml-workerscript", "vlc-plugin-base",
          "vlc-plugin-video-output"})
        EXPECT_TRUE(Contains(depends, package)) << package << " in " << depends;
    // Help and the output folder open through xdg-open; libdvdcss comes by Debian's own way.
    EXPECT_EQ(Field("Recommends"), "xdg-utils\n");
    EXPECT_EQ(Field("Suggests"), "libdvd-pkg\n");
}

TEST_F(PackageTest, StatesTheGplInTheMachineReadableCopyright) {
    std::ifstream in(Unpacked() / "usr/share/doc/zentavo/copyright");
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(
        text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
                   0),
        0u);
    // Every file under the GPL, version 3 or later, with the licence's own paragraph pointing
    // to the system's copy of its text.
    EXPECT_TRUE(
        Contains(text, "\nFiles: *\nCopyright: 2026 the Zentavo developers\nLicense: GPL-3+\n"));
    EXPECT_TRUE(Contains(text, "\n\nLicense: GPL-3+\n"));
    EXPECT_TRUE(Contains(text, "either version 3 of the License, or\n (at your option) any later"));
    EXPECT_TRUE(Contains(text, "/usr/share/common-licenses/GPL-3"));
    EXPECT_FALSE(Contains(text, "rights are reserved"));
}

// What lintian looks for, read from the packed programs themselves: a position-independent
// executable, relocations read-only and bound at start, the stack protector and fortified calls.
TEST_F(PackageTest, ProgramsAreBuiltWithDebiansHardening) {
    if (!ZENTAVO_HARDENED) GTEST_SKIP() << "a sanitizer or fuzz build is not hardened";
    if (Missing(ZENTAVO_READELF)) GTEST_SKIP() << "readelf is not installed";
    for (const std::string& program : BuiltPrograms()) {
        SCOPED_TRACE(program);
        const std::string file = (Unpacked() / "usr/lib/zentavo" / program).string();
        const std::string header = RunProcess({ZENTAVO_READELF, "-W", "-h", file}).output;
        EXPECT_TRUE(std::regex_search(header, std::regex("Type:\\s+DYN"))) << header;
        EXPECT_TRUE(Contains(RunProcess({ZENTAVO_READELF, "-W", "-l", file}).output, "GNU_RELRO"));
        const std::string dynamic = RunProcess({ZENTAVO_READELF, "-W", "-d", file}).output;
        EXPECT_TRUE(Contains(dynamic, "BIND_NOW")) << dynamic;
        EXPECT_TRUE(std::regex_search(dynamic, std::regex("\\(FLAGS_1\\)[^\n]*\\bPIE\\b")))
            << dynamic;
        const std::string symbols = RunProcess({ZENTAVO_READELF, "-W", "--dyn-syms", file}).output;
        EXPECT_TRUE(Contains(symbols, " __stack_chk_fail"));
        EXPECT_TRUE(std::regex_search(symbols, std::regex(" __\\w+_chk@")));
    }
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoHardeningGap) {
    if (Missing(ZENTAVO_LINTIAN)) GTEST_SKIP() << "lintian is not installed";
    const ProcessResult linted =
        RunProcess({ZENTAVO_LINTIAN, "--fail-on", "error", "--display-info", deb_.string()},
                   ErrorOutput::Merge);
    std::cout << "lintian " << deb_.filename().string() << ":\n" << linted.output;
    EXPECT_EQ(linted.exitCode, 0) << linted.output;
    EXPECT_FALSE(Contains(linted.output, "\nE: "));
    EXPECT_NE(linted.output.rfind("E: ", 0), 0u);
    // A sanitizer build brings its own instrumentation in place of the hardening.
    if (ZENTAVO_HARDENED) {
        EXPECT_FALSE(Contains(linted.output, " hardening-")) << linted.output;
    }
    EXPECT_FALSE(Contains(linted.output, "copyright")) << linted.output;
}

}  // namespace
}  // namespace zentavo::test
