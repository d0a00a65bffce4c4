// The installed product: `cmake --install` into a temporary prefix lays out the program folder,
// the lower-case commands in bin/ that link into it with their manual pages, the menu entries,
// icons and AppStream data; the shipped desktop files pass the desktop's validators; and Ripper
// starts and loads its main movie from wherever its folder lies.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

// The build hands its lists over comma-separated: a semicolon would split the definition.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

const std::vector<std::string> kPrograms = Split(ZENTAVO_PROGRAMS);
const std::vector<std::string> kDesktopIds = Split(ZENTAVO_DESKTOP_IDS);
const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// What each program is called on the command line, and each menu entry starts; the program
// folder keeps the programs' own names.
struct Command {
    const char* program;
    const char* command;
};
const std::vector<Command> kCommands = {
    {"Ripper", "zentavo"}, {"Kelmora", "kelmora"}, {"zentavo-rip", "zentavo-rip"}};
std::string CommandOf(const std::string& program) {
    for (const Command& row : kCommands)
        if (program == row.program) return row.command;
    ADD_FAILURE() << program << " has no command";
    return program;
}
const std::vector<std::pair<std::string, std::string>> kMenuCommands = {
    {"org.zentavo.Zentavo", "zentavo"}, {"org.zentavo.Kelmora", "kelmora"}};

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string KeyOf(const std::string& desktopFile, const std::string& key) {
    std::smatch match;
    const std::string text = Read(desktopFile);
    if (!std::regex_search(text, match, std::regex("\n" + key + "=([^\n]*)"))) return "";
    return match[1];
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ProcessResult installed = RunProcess(
            {ZENTAVO_CMAKE, "--install", ZENTAVO_BINARY_DIR, "--prefix", prefix.String()},
            ErrorOutput::Merge);
        ASSERT_EQ(installed.exitCode, 0) << installed.output;
    }

    const TempFolder prefix{"zentavo-prefix"};
    const fs::path programs = prefix.Path() / "lib/zentavo";
    const fs::path share = prefix.Path() / "share";
};

TEST_F(InstallTest, LaysOutTheProgramFolderLinksMenuEntriesAndIcons) {
    for (const std::string& program : kPrograms) {
        const fs::path installed = programs / program;
        EXPECT_TRUE(fs::is_regular_file(installed)) << program;
        EXPECT_NE(fs::status(installed).permissions() & fs::perms::others_exec, fs::perms::none);
        const fs::path link = prefix.Path() / "bin" / CommandOf(program);
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/zentavo") / program);
        EXPECT_EQ(fs::canonical(link), fs::canonical(installed));
        EXPECT_TRUE(fs::is_regular_file(share / "man/man1" / (CommandOf(program) + ".1.gz")));
    }
    // Only the commands: Debian's /usr/bin/ripper and ripper(1) are another program's.
    int commands = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(prefix.Path() / "bin")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(
            std::count_if(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), 0)
            << name;
        ++commands;
    }
    EXPECT_EQ(commands, static_cast<int>(kPrograms.size()));
    // Everything the programs read from their folder, every movie the build ships included.
    for (const char* file : {"codecs.ini", "ripperhelp.chm", "help/index.html",
                             "help/settings.html", "help/style.css"})
        EXPECT_TRUE(fs::is_regular_file(programs / file)) << file;
    int movies = 0;
    for (const fs::directory_entry& built : fs::directory_iterator(ZENTAVO_BIN_DIR))
        if (built.path().extension() == ".swf") {
            EXPECT_TRUE(fs::is_regular_file(programs / built.path().filename()))
                << built.path().filename();
            ++movies;
        }
    EXPECT_GE(movies, 2);
    // The look the movies import lies beside them, whole.
    int lookFiles = 0;
    for (const fs::directory_entry& built :
         fs::directory_iterator(fs::path(ZENTAVO_BIN_DIR) / "ZentavoLook")) {
        EXPECT_TRUE(fs::is_regular_file(programs / "ZentavoLook" / built.path().filename()))
            << built.path().filename();
        ++lookFiles;
    }
    EXPECT_TRUE(fs::is_regular_file(programs / "ZentavoLook/qmldir"));
    EXPECT_GE(lookFiles, 2);

    // Each menu entry starts a linked program and shows an installed icon.
    for (const std::string& id : kDesktopIds) {
        const fs::path entry = share / "applications" / (id + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
        EXPECT_TRUE(fs::is_symlink(prefix.Path() / "bin" / KeyOf(entry, "Exec"))) << entry;
        for (const auto& [menuId, command] : kMenuCommands) {
            if (menuId == id) {
                EXPECT_EQ(KeyOf(entry, "Exec"), command);
            }
        }
        EXPECT_EQ(KeyOf(entry, "Icon"), id);
        for (int size : kIconSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const fs::path icon = share / "icons/hicolor" / folder / "apps" / (id + ".png");
            ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
            // A PNG of that size: width and height lie big-endian at bytes 16 and 20.
            const std::string png = Read(icon);
            ASSERT_GT(png.size(), 24u);
            EXPECT_EQ(png.substr(1, 3), "PNG");
            EXPECT_EQ(
                static_cast<unsigned char>(png[19]) + 256 * static_cast<unsigned char>(png[18]),
                size);
        }
    }
    for (const std::string& id : kDesktopIds) {
        if (!ZENTAVO_SCALABLE_ICONS) break;
        EXPECT_NE(Read(share / "icons/hicolor/scalable/apps" / (id + ".svg")).find("<svg"),
                  std::string::npos)
            << id;
    }
    // The AppStream data names the licence and the commands a software centre may offer.
    const std::string metainfo = Read(share / "metainfo" / (kDesktopIds.front() + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);
    for (const std::string& program : kPrograms)
        EXPECT_NE(metainfo.find("<binary>" + CommandOf(program) + "</binary>"), std::string::npos)
            << program;
    EXPECT_TRUE(fs::is_regular_file(share / "doc/zentavo/copyright"));
    EXPECT_TRUE(fs::is_regular_file(share / "doc/zentavo/changelog.Debian.gz"));
}

// Each manual page is the command's: `man zentavo` opens it under that name.
TEST_F(InstallTest, ManualPagesAreNamedAfterTheCommands) {
    if (std::string(ZENTAVO_GZIP).empty()) GTEST_SKIP() << "gzip is not installed";
    for (const std::string& program : kPrograms) {
        const std::string command = CommandOf(program);
        SCOPED_TRACE(command);
        const std::string page =
            RunProcess({ZENTAVO_GZIP, "-dc", (share / "man/man1" / (command + ".1.gz")).string()})
                .output;
        std::string title = command;
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(page.rfind(".TH " + title + " 1 ", 0), 0u) << page.substr(0, 80);
        EXPECT_NE(page.find("\n.SH NAME\n" + command + " \\- "), std::string::npos);
        EXPECT_NE(page.find("\n.SH SYNOPSIS\n.B " + command + "\n"), std::string::npos);
    }
}

// The repository's licence is the GPL's own text, version 3, which the copyright file and the
// About boxes name.
TEST(LicenceTest, TheRepositoryCarriesTheGplVersion3) {
    const std::string licence = Read(fs::path(ZENTAVO_SOURCE_DIR) / "LICENSE");
    EXPECT_EQ(licence.find("GNU GENERAL PUBLIC LICENSE"), licence.find_first_not_of(' '));
    EXPECT_NE(licence.find("Version 3, 29 June 2007"), std::string::npos);
    EXPECT_NE(licence.find("END OF TERMS AND CONDITIONS"), std::string::npos);
}

TEST_F(InstallTest, ShippedMenuEntriesAndAppStreamDataPassTheirValidators) {
    std::vector<std::string> skipped;
    if (std::string(ZENTAVO_DESKTOP_FILE_VALIDATE).empty()) {
        skipped.push_back("desktop-file-validate (Debian: desktop-file-utils)");
    } else {
        for (const std::string& id : kDesktopIds) {
            const ProcessResult checked =
                RunProcess({ZENTAVO_DESKTOP_FILE_VALIDATE,
                            (share / "applications" / (id + ".desktop")).string()},
                           ErrorOutput::Merge);
            EXPECT_EQ(checked.exitCode, 0) << id << ":\n" << checked.output;
            EXPECT_EQ(checked.output, "") << id;  // hints too
        }
    }
    if (std::string(ZENTAVO_APPSTREAMCLI).empty()) {
        skipped.push_back("appstreamcli (Debian: appstream)");
    } else {
        const ProcessResult checked =
            RunProcess({ZENTAVO_APPSTREAMCLI, "validate", "--no-net",
                        (share / "metainfo" / (kDesktopIds.front() + ".metainfo.xml")).string()},
                       ErrorOutput::Merge);
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
    }
    for (const std::string& tool : skipped) std::cout << "not checked, missing: " << tool << "\n";
    if (!skipped.empty()) GTEST_SKIP() << "validators missing";
}

// Ripper from the bin/ link, from a copy of the program folder (its name with a space) and from
// the build folder: each loads the main movie that lies beside its own executable.
TEST_F(InstallTest, RipperStartsFromTheLinkACopiedFolderAndTheBuildFolder) {
    EnsureApplication();
    const TempFolder elsewhere("zentavo-copy");
    const fs::path copy = elsewhere.Path() / "Zentavo copy";
    fs::copy(programs, copy, fs::copy_options::recursive);

    struct Start {
        fs::path program;
        fs::path folder;  // where its movie must come from
    };
    for (const Start& start :
         {Start{prefix.Path() / "bin/zentavo", programs}, Start{copy / "Ripper", copy},
          Start{fs::path(ZENTAVO_BIN_DIR) / "Ripper", ZENTAVO_BIN_DIR}}) {
        SCOPED_TRACE(start.program.string());
        const TempFolder home("zentavo-home");
        const TempFolder runtime("zentavo-runtime");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(home.String()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.String()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.String()));
        env.insert("ZENTAVO_DRIVES", "");
        env.insert("QT_LOGGING_RULES", "zentavo.movies.debug=true");
        QProcess ripper;
        ripper.setProcessEnvironment(env);
        ripper.start(QString::fromStdString(start.program.string()), {});
        ASSERT_TRUE(ripper.waitForStarted(10000));

        const QByteArray loaded = QByteArray::fromStdString(
            "movie loaded: " + (fs::canonical(start.folder) / "zentavo.swf").string());
        QByteArray said;
        const bool seen = ProcessEventsUntil(
            [&] {
                said += ripper.readAllStandardError();
                return said.contains(loaded) || ripper.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(seen && said.contains(loaded)) << said.toStdString();
        ripper.kill();
        ripper.waitForFinished(10000);
    }
}

}  // namespace
}  // namespace zentavo::test
