// The Debian package as `cpack` builds it: the program folder under /usr/lib/zentavo with its
// links, dependencies from the programs' libraries and the run-time modules they load, and no
// lintian errors (its warnings are printed).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

TEST(PackageTest, BuildsADebThatLintianAccepts) {
    for (const char* tool : {ZENTAVO_DPKG_DEB, ZENTAVO_DPKG_SHLIBDEPS})
        if (std::string(tool).empty()) GTEST_SKIP() << "dpkg-dev is not installed";
    const TempFolder out("zentavo-deb");
    const ProcessResult packed = RunProcess(
        {ZENTAVO_CPACK, "--config", ZENTAVO_BINARY_DIR "/CPackConfig.cmake", "-B", out.String()},
        ErrorOutput::Merge);
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    fs::path deb;
    for (const fs::directory_entry& file : fs::directory_iterator(out.Path()))
        if (file.path().extension() == ".deb") deb = file.path();
    ASSERT_FALSE(deb.empty()) << packed.output;

    const std::string depends =
        RunProcess({ZENTAVO_DPKG_DEB, "-f", deb.string(), "Depends"}).output;
    // Found from the programs' libraries, and named for what they load at run time.
    for (const char* package : {"libvlc5", "libqt6quick6", "libqt6widgets6", "qml6-module-qtquick,",
                                "qml6-module-qtquick-controls", "qml6-module-qtquick-templates",
                                "qml6-module-qtquick-layouts", "qml6-module-qtquick-window",
                                "qml6-module-qtqml-workerscript", "vlc-plugin-base"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    const std::string contents = RunProcess({ZENTAVO_DPKG_DEB, "-c", deb.string()}).output;
    for (const char* entry :
         {"./usr/lib/zentavo/Ripper\n", "./usr/bin/Ripper -> ../lib/zentavo/Ripper\n",
          "./usr/lib/zentavo/zentavo.swf\n", "./usr/lib/zentavo/ZentavoLook/qmldir\n",
          "./usr/lib/zentavo/ripperhelp.chm\n", "./usr/share/doc/zentavo/copyright\n"})
        EXPECT_NE(contents.find(entry), std::string::npos) << entry;

    if (std::string(ZENTAVO_LINTIAN).empty()) GTEST_SKIP() << "lintian is not installed";
    const ProcessResult linted =
        RunProcess({ZENTAVO_LINTIAN, "--fail-on", "error", deb.string()}, ErrorOutput::Merge);
    std::cout << "lintian " << deb.filename().string() << ":\n" << linted.output;
    EXPECT_EQ(linted.exitCode, 0) << linted.output;
    EXPECT_EQ(linted.output.find("\nE: "), std::string::npos);
    EXPECT_NE(linted.output.rfind("E: ", 0), 0u);
}

}  // namespace
}  // namespace zentavo::test
