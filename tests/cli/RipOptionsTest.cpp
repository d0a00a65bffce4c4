// zentavo-rip's command line: what each option sets, and the command lines it refuses.
#include "cli/RipOptions.h"

#include <gtest/gtest.h>

#include "tests/support/CaseNames.h"

namespace zentavo::test {
namespace {

// One accepted command line with the complete options it must produce. Because expected is a whole
// RipOptions, each row also states that the options it doesn't mention keep their defaults: the
// help row, for instance, fails if --help touches the drive. The name also becomes the test's
// suffix through CaseName.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    RipOptions expected;
};

// Starts from default-constructed options and lets the callback change them, so a row lists just
// the fields that differ. It returns a finished value, which lets a row be written as one
// expression inside Values.
RipOptions With(std::function<void(RipOptions&)> set) {
    RipOptions options;
    set(options);
    return options;
}

class GoodLineTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodLineTest, SetsWhatItSays) {
    const ParsedOptions parsed = ParseRipOptions(GetParam().args);
    // This has to be an ASSERT: the next line dereferences the optional, which is empty for a
    // refused line. The parser's reason is printed on failure.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const RipOptions& got = *parsed.options;
    const RipOptions& want = GetParam().expected;
    // Six fields are compared one by one, so a failure points at the option at fault. The part and
    // list fields are compared in PartLineTest.
    EXPECT_EQ(got.drive, want.drive);
    EXPECT_EQ(got.folder, want.folder);
    EXPECT_EQ(got.container, want.container);
    EXPECT_EQ(got.output, want.output);
    EXPECT_EQ(got.overwrite, want.overwrite);
    EXPECT_EQ(got.help, want.help);
}

// Rows alternate between the two spellings, "--name value" and "--name=value". A container may be
// given by name or by index, and both end as the same number: "mp4" gives 4, just as "7" gives 7.
// Drive and folder sit in separate rows because a line with both is refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GoodLineTest,
    ::testing::Values(
        GoodCase{"nothing", {}, RipOptions{}},
        GoodCase{"drive letter in lower case", {"--drive", "e"}, With([](RipOptions& o) {
                     // The letter is stored in upper case, so "e" and "E" select the same drive.
                     o.drive = 'E';
                 })},
        GoodCase{"drive with colon after equals", {"--drive=D:"}, With([](RipOptions& o) {
                     o.drive = 'D';
                 })},
        GoodCase{"folder with spaces", {"--folder", "/srv/my discs/MOVIE"}, With([](RipOptions& o) {
                     o.folder = "/srv/my discs/MOVIE";
                 })},
        GoodCase{"container by name any case", {"--container", "mp4"}, With([](RipOptions& o) {
                     o.container = 4;
                 })},
        GoodCase{"container name with a space", {"--container=Mpeg Ts"}, With([](RipOptions& o) {
                     // Index 0 is a real container, so zero can't be read as "none chosen".
                     o.container = 0;
                 })},
        GoodCase{"container by index", {"--container", "7"}, With([](RipOptions& o) {
                     o.container = 7;
                 })},
        GoodCase{
            "everything",
            {"--folder", "x", "--container", "AVI", "--output", "out", "--answer-overwrite", "YES"},
            With([](RipOptions& o) {
                o.folder = "x";
                o.container = 6;
                o.output = "out";
                o.overwrite = OverwriteAnswer::Yes;
            })},
        GoodCase{"answer no", {"--answer-overwrite=no"}, With([](RipOptions& o) {
                     o.overwrite = OverwriteAnswer::No;
                 })},
        GoodCase{"help", {"--help"}, With([](RipOptions& o) { o.help = true; })}),
    [](const auto& row) { return CaseName(row.param.name); });

// One refused command line and a fragment of its reason. Matching a fragment leaves the rest of
// the sentence free to be reworded.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // a part of the reason
};

class BadLineTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLineTest, IsRefusedWithItsReason) {
    const ParsedOptions parsed = ParseRipOptions(GetParam().args);
    // A refused line yields no options at all, not a partly filled set. EXPECT is enough here,
    // since the error can be read whether or not options are present.
    EXPECT_FALSE(parsed.options);
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// Several rows sit just outside a limit: container 8 follows the last index, 7, and titles and
// chapters count from 1, so 0 is refused. "-1" after --container is taken as its value, not as
// another option. Numbers must use up the whole value, which rules out "4x" and "2a". The "give
// one" rows cover pairs that exclude each other: drive with folder, and title with main feature.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadLineTest,
    ::testing::Values(BadCase{"unknown option", {"--preview"}, "unknown option --preview"},
                      BadCase{"a bare argument", {"D"}, "unknown option D"},
                      BadCase{"missing value", {"--output"}, "--output needs a value"},
                      BadCase{"two letters", {"--drive", "DE"}, "drive letter"},
                      BadCase{"a digit for a drive", {"--drive", "4"}, "drive letter"},
                      BadCase{"unknown container", {"--container", "MKV"}, "no container MKV"},
                      BadCase{"index past the table", {"--container", "8"}, "no container 8"},
                      BadCase{"negative index", {"--container", "-1"}, "no container -1"},
                      BadCase{"index with trailing text", {"--container", "4x"}, "no container"},
                      BadCase{"overwrite maybe", {"--answer-overwrite", "maybe"}, "yes or no"},
                      BadCase{"drive and folder", {"--drive", "D", "--folder", "/x"}, "give one"},
                      BadCase{"help with a value", {"--help=1"}, "takes no value"},
                      BadCase{"title zero", {"--title", "0"}, "--title takes a title number"},
                      BadCase{"title with text", {"--title=2a"}, "not 2a"},
                      BadCase{"chapters backwards", {"--chapters", "3-1"}, "A not past B"},
                      BadCase{"chapters open-ended", {"--chapters", "2-"}, "--chapters takes"},
                      BadCase{"chapter zero", {"--chapters", "0-2"}, "--chapters takes"},
                      BadCase{"angle negative", {"--angle", "-1"}, "--angle takes an angle"},
                      BadCase{
                          "title and main feature", {"--title", "1", "--main-feature"}, "give one"},
                      BadCase{"list with a value", {"--list=yes"}, "takes no value"}),
    [](const auto& row) { return CaseName(row.param.name); });

// What a line asks to convert and whether it only lists.
TEST(PartLineTest, TitleChaptersAngleAndMainFeatureNameThePart) {
    // The part's values are listed as title, first chapter, last chapter, angle and main feature.
    // An absent number is nullopt, so "not given" stays distinct from any number.
    struct Case {
        std::vector<std::string> args;
        PartRequest part;
        bool list;
    };
    // A single chapter becomes a range of one: "4" gives first 4 and last 4, while "2-3" gives 2
    // and 3. Chapters need no title beside them, and an angle may go with the main feature.
    const Case cases[] = {
        {{}, {}, false},
        {{"--title", "3"}, {3, std::nullopt, std::nullopt, std::nullopt, false}, false},
        {{"--title=1", "--chapters=2-3"}, {1, 2, 3, std::nullopt, false}, false},
        {{"--chapters", "4"}, {std::nullopt, 4, 4, std::nullopt, false}, false},
        {{"--main-feature", "--angle", "2"},
         {std::nullopt, std::nullopt, std::nullopt, 2, true},
         false},
        {{"--list", "--folder", "/x"}, {}, true},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so the trace is what tells which arguments a failed comparison
        // belongs to.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ParsedOptions parsed = ParseRipOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        const PartRequest& got = parsed.options->part;
        EXPECT_EQ(got.title, c.part.title);
        EXPECT_EQ(got.firstChapter, c.part.firstChapter);
        EXPECT_EQ(got.lastChapter, c.part.lastChapter);
        EXPECT_EQ(got.angle, c.part.angle);
        EXPECT_EQ(got.mainFeature, c.part.mainFeature);
        // Only the options that name a part make it non-empty. "--list --folder /x" therefore
        // still counts as empty, whereas "--chapters 4" alone does not.
        EXPECT_EQ(got.Empty(), c.args.empty() || c.list);
        EXPECT_EQ(parsed.options->list, c.list);
    }
}

TEST(UsageTest, NamesEveryOptionAndContainer) {
    const std::string usage = UsageText("zentavo-rip");
    // Containers are looked for as index and name together, "4 MP4", so the help must show the
    // same numbers that --container accepts. 0 and 7 are both ends of that range.
    for (const char* part :
         {"--drive", "--folder", "--container", "--output", "--answer-overwrite", "--title",
          "--chapters", "--angle", "--main-feature", "--list", "0 MPEG TS", "4 MP4", "7 OGG"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace zentavo::test
