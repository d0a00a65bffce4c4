// The user's guide as built: the compiled help holds every page exactly as the HTML fallback
// ships it, with its contents and index, and no link of the guide leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBin = ZENTAVO_BIN_DIR;
const fs::path kPages = kBin / "help";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The targets of href="..." and of the contents' <param name="Local" value="...">, without
// their #fragment; links out of the guide are not followed.
std::vector<std::string> Links(const std::string& html) {
    static const std::regex link(R"((?:href|name="Local" value)="([^"#]*)[^"]*")",
                                 std::regex::icase);
    std::vector<std::string> targets;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
         it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        if (!target.empty() && target.find(':') == std::string::npos) targets.push_back(target);
    }
    return targets;
}

TEST(HelpBookTest, TheCompiledHelpHoldsEveryPageAsTheFallbackShipsIt) {
    if (std::string(ZENTAVO_EXTRACT_CHM).empty())
        GTEST_SKIP() << "extract_chmLib (Debian: libchm-bin) is not installed";
    ASSERT_TRUE(fs::is_regular_file(kBin / "ripperhelp.chm"));
    const TempFolder out("zentavo-chm");
    const ProcessResult extracted =
        RunProcess({ZENTAVO_EXTRACT_CHM, (kBin / "ripperhelp.chm").string(), out.String()},
                   ErrorOutput::Merge);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;

    int pages = 0;
    for (const fs::directory_entry& page : fs::directory_iterator(kPages)) {
        const fs::path inside = out.Path() / page.path().filename();
        ASSERT_TRUE(fs::is_regular_file(inside)) << page.path().filename() << " is not in the CHM";
        EXPECT_EQ(Read(inside), Read(page.path())) << page.path().filename();
        if (page.path().extension() == ".html") ++pages;
    }
    EXPECT_GE(pages, 8);

    // Every page is in the contents, and the contents and index lead to pages.
    const std::string contents = Read(out.Path() / "toc.hhc");
    for (const fs::directory_entry& page : fs::directory_iterator(kPages)) {
        if (page.path().extension() != ".html") continue;
        EXPECT_NE(contents.find('"' + page.path().filename().string() + '"'), std::string::npos)
            << page.path().filename() << " is missing from the contents";
    }
    for (const char* list : {"toc.hhc", "index.hhk"})
        for (const std::string& target : Links(Read(out.Path() / list)))
            EXPECT_TRUE(fs::is_regular_file(out.Path() / target)) << list << " -> " << target;
}

TEST(HelpBookTest, EveryLinkOfTheGuideLeadsToAPageAndTheCodecListsAreFilledIn) {
    for (const fs::directory_entry& page : fs::directory_iterator(kPages)) {
        if (page.path().extension() != ".html") continue;
        const std::string html = Read(page.path());
        for (const std::string& target : Links(html))
            EXPECT_TRUE(fs::is_regular_file(kPages / target))
                << page.path().filename() << " -> " << target;
    }
    // The settings page offers the shipped codecs.ini's containers with their lists.
    const std::string settings = Read(kPages / "settings.html");
    EXPECT_EQ(settings.find('@'), std::string::npos) << "a placeholder was left unfilled";
    std::ifstream ini(kBin / "codecs.ini");
    std::string line, section, video;
    int rows = 0;
    const auto joined = [](std::string list) {
        return std::regex_replace(list, std::regex(R"(\|)"), ", ");
    };
    while (std::getline(ini, line)) {
        if (line.size() > 2 && line.front() == '[') section = line.substr(1, line.find(']') - 1);
        if (line.rfind("videocodec=", 0) == 0) video = joined(line.substr(11));
        if (line.rfind("audiocodec=", 0) == 0) {
            const std::string row = "<tr><td>" + section + "</td><td>" + video + "</td><td>" +
                                    joined(line.substr(11)) + "</td></tr>";
            EXPECT_NE(settings.find(row), std::string::npos) << row;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 8);
}

}  // namespace
}  // namespace zentavo::test
