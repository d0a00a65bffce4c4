// Which applications open a MIME type, from association lists and desktop entries laid out in a
// temporary tree of user and system folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/XdgMimeApps.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Writes the association lists and desktop entries of a case into a temporary tree, points the
// user and system folders of an XdgLocations at it, and asks once whether an application is found.
// The cases are plain data, the files to write and the answer wanted, so a new rule is tested by
// adding a row. The one test body runs for each row, and the row's name ends the test's name.
constexpr const char* kChm = "application/vnd.ms-htmlhelp";
constexpr const char* kChmAlias = "application/x-chm";

// With mimeTypes empty the MimeType key is left out altogether, so the entry claims no type: it
// can then count only through a list that names it, or serve to hide another entry.
std::string Entry(const std::string& mimeTypes, bool hidden = false) {
    std::string text = "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n";
    if (!mimeTypes.empty()) text += "MimeType=" + mimeTypes + "\n";
    if (hidden) text += "Hidden=true\n";
    return text;
}

struct Case {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores and
    // wants no name twice in the suite.
    const char* name;
    // Files under the tree's root: "user/config/...", "user/data/...", "system/data/...",
    // "system/config/...".
    std::vector<std::pair<std::string, std::string>> files;
    bool expected;
};

class XdgMimeAppsTest : public ::testing::TestWithParam<Case> {};

TEST_P(XdgMimeAppsTest, FindsAnApplicationOnlyWhereTheRulesGiveOne) {
    const test::TempFolder root("zentavo-xdg");
    for (const auto& [path, text] : GetParam().files) {
        const fs::path file = root.Path() / path;
        // ofstream makes no folders, so the parents come first. The stream is a temporary, closed
        // at the end of its statement, so the whole text is in the file before the lookup runs.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Only folders a case writes into exist. For NothingInstalled none of the five does, and the
    // answer must be a plain false.
    XdgLocations where;
    where.configHome = (root.Path() / "user/config").string();
    where.configDirs = {(root.Path() / "system/config").string()};
    where.dataHome = (root.Path() / "user/data").string();
    where.dataDirs = {(root.Path() / "local/data").string(),
                      (root.Path() / "system/data").string()};
    where.desktops = {"kde"};
    // Both names go into one call and either is enough: AnEntryListingAnAlias has an entry for
    // application/x-chm alone and expects true.
    EXPECT_EQ(HasApplicationFor({kChm, kChmAlias}, where), GetParam().expected);
}

// The file name below applications is the id, viewer.desktop, by which the user's entry replaces
// this one and the user's list removes it.
const std::string kSystemViewer = "system/data/applications/viewer.desktop";
const std::string kUserLists = "user/config/mimeapps.list";

INSTANTIATE_TEST_SUITE_P(
    Rules, XdgMimeAppsTest,
    ::testing::Values(
        Case{"NothingInstalled", {}, false},
        Case{
            "AnEntryForAnotherType", {{kSystemViewer, Entry("text/html;application/pdf;")}}, false},
        Case{"AnEntryListingTheType",
             {{kSystemViewer, Entry("text/html;application/vnd.ms-htmlhelp;")}},
             true},
        Case{"AnEntryListingAnAlias", {{kSystemViewer, Entry("application/x-chm")}}, true},
        Case{"AHiddenEntry", {{kSystemViewer, Entry(kChm, true)}}, false},
        // The user's own entry of the same id takes the system's place, here to remove it.
        Case{"HiddenByTheUsersEntry",
             {{kSystemViewer, Entry(kChm)},
              {"user/data/applications/viewer.desktop", Entry("", true)}},
             false},
        Case{
            "RemovedByTheUser",
            {{kSystemViewer, Entry(kChm)},
             {kUserLists, "[Removed Associations]\napplication/vnd.ms-htmlhelp=viewer.desktop;\n"}},
            false},
        // A removal in a less important list does not hide what a more important one adds.
        Case{"AddedAboveARemoval",
             {{"system/data/applications/other.desktop", Entry("")},
              {kUserLists, "[Added Associations]\napplication/x-chm=other.desktop;\n"},
              {"system/config/mimeapps.list",
               "[Removed Associations]\napplication/x-chm=other.desktop;\n"}},
             true},
        Case{"ADefaultThatIsNotInstalled",
             {{kUserLists, "[Default Applications]\napplication/vnd.ms-htmlhelp=gone.desktop\n"}},
             false},
        Case{"ADefaultInTheDesktopsOwnList",
             {{"system/data/applications/other.desktop", Entry("")},
              {"user/config/kde-mimeapps.list",
               "[Default Applications]\napplication/vnd.ms-htmlhelp=other.desktop\n"}},
             true},
        // Entries in subfolders have ids with the folder as prefix.
        Case{"ADefaultNamingAnEntryInASubfolder",
             {{"local/data/applications/kde/viewer.desktop", Entry("")},
              {kUserLists,
               "[Default Applications]\napplication/vnd.ms-htmlhelp=kde-viewer.desktop\n"}},
             true},
        Case{"AnAssociationInAnotherGroup",
             {{"system/data/applications/other.desktop", Entry("")},
              {kUserLists, "[Something Else]\napplication/vnd.ms-htmlhelp=other.desktop\n"}},
             false}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zentavo
