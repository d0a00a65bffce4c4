// Help hands the desktop the compiled help where it has a viewer for it and the same pages as
// HTML where it has none; the real desktop lookup is asked through a temporary XDG tree.
#include <gtest/gtest.h>

#include <optional>

#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RipperApp.h"
#include "platform/qt/QtDesktopFiles.h"
#include "tests/support/FakeDesktopFiles.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

struct HelpCase {
    const char* name;
    bool chmShipped;
    bool pagesShipped;
    bool hasViewer;
    bool opens;                         // whether the desktop manages to start what it is handed
    std::vector<std::string> expected;  // bare names under the program folder, in order
    const char* unopened;               // what the user is told nothing opened; "" nothing
};

class HelpFileTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpFileTest, HandsTheDesktopTheHelpItCanShow) {
    const HelpCase& c = GetParam();
    const TempFolder program("zentavo-program");
    const std::string folder = program.String() + "/";
    fs::create_directory(program.Path() / "help");
    if (c.chmShipped) std::ofstream(folder + kHelpFile) << "ITSF";
    if (c.pagesShipped) std::ofstream(folder + kHelpPages) << "<html></html>";

    FakeDesktopFiles desktop;
    desktop.hasViewer = c.hasViewer;
    desktop.opens = c.opens;
    const std::optional<std::string> unopened = OpenHelpFile(desktop, folder);

    std::vector<std::string> expected;
    for (const std::string& name : c.expected) expected.push_back(folder + name);
    EXPECT_EQ(desktop.opened, expected);
    EXPECT_EQ(unopened.value_or(""), *c.unopened ? folder + c.unopened : "");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, HelpFileTest,
    ::testing::Values(
        HelpCase{"WithAViewer", true, true, true, true, {kHelpFile}, ""},
        HelpCase{"WithoutAViewer", true, true, false, true, {kHelpPages}, ""},
        // No xdg-open: the desktop starts nothing at all, and the user is told so.
        HelpCase{
            "ViewerFailsToStart", true, true, true, false, {kHelpFile, kHelpPages}, kHelpPages},
        HelpCase{"NothingStarts", true, true, false, false, {kHelpPages}, kHelpPages},
        HelpCase{"NoHelpFile", false, true, false, true, {}, ""},
        HelpCase{"NoViewerAndNoPages", true, false, false, true, {}, kHelpFile}),
    [](const ::testing::TestParamInfo<HelpCase>& row) { return std::string(row.param.name); });

// The help file's type as the desktop names it, and an application installed for it or not.
TEST(DesktopFilesTest, AViewerIsOneInstalledForTheHelpFilesType) {
    const TempFolder xdg("zentavo-xdg");
    const fs::path applications = xdg.Path() / "data/applications";
    fs::create_directories(applications);
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((xdg.Path() / "home").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((xdg.Path() / "config").string()));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((xdg.Path() / "etc").string()));
    // The system's MIME database, without the system's applications.
    fs::create_directories(xdg.Path() / "mime-only");
    fs::create_directory_symlink("/usr/share/mime", xdg.Path() / "mime-only/mime");
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((xdg.Path() / "data").string() + ":" +
                                                       (xdg.Path() / "mime-only").string()));
    EnsureApplication();
    QtDesktopFiles desktop;
    const std::string help = xdg.String() + "/" + kHelpFile;

    std::ofstream(applications / "browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\n"
           "MimeType=text/html;application/octet-stream;\n";
    EXPECT_FALSE(desktop.HasViewerFor(help)) << "a browser or a hex editor is no CHM viewer";
    EXPECT_TRUE(desktop.HasViewerFor(xdg.String() + "/" + kHelpPages));

    std::ofstream(applications / "chmviewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=CHM\nExec=chmviewer %f\n"
           "MimeType=application/x-chm;\n";
    EXPECT_TRUE(desktop.HasViewerFor(help));
}

}  // namespace
}  // namespace zentavo::test
