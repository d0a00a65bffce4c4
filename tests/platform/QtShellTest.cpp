// Opening a letter path on the desktop: the native path handed over, and a desktop that starts
// nothing for it (no xdg-open) told to the user with the path as the machine names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/QtShell.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

TEST(QtShell, ADesktopThatOpensNothingIsToldWithThePathAsTheMachineNamesIt) {
    const test::TempFolder home("zentavo-shell-home");
    std::filesystem::create_directory(home.Path() / "Converted Videos");
    const DriveNamespace drives(home.String(), {}, {});
    struct Case {
        const char* name;
        bool opens;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"a program was started", true, {}},
        {"nothing was started", false, {"~/Converted Videos"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> handed, told;
        QtShell shell(
            drives, [&told](const std::string& shown) { told.push_back(shown); },
            [&handed, &c](const std::string& native) {
                handed.push_back(native);
                return c.opens;
            });
        EXPECT_EQ(shell.Execute("open", "C:\\converted videos"), c.opens) << c.name;
        EXPECT_EQ(handed, std::vector<std::string>{(home.Path() / "Converted Videos").string()})
            << c.name;
        EXPECT_EQ(told, c.told) << c.name;
        // Any other verb opens nothing and tells nothing.
        EXPECT_FALSE(shell.Execute("explore", "C:\\Converted Videos"));
        EXPECT_EQ(told, c.told) << c.name;
    }
}

}  // namespace
}  // namespace zentavo
