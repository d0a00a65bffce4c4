// Formatting and the ASCII case fold every layer shares.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Messages.h"
#include "base/Text.h"

namespace zentavo {
namespace {

// The expected texts pin three things: %02d pads 3 to 03 while %d leaves 0 bare, several arguments
// are taken in order, and a result may be empty or thousands of characters long without being cut.
TEST(Format, ExpandsLikePrintfIntoAString) {
    EXPECT_EQ(Format("vts_%02d_%d.vob", 3, 0), "vts_03_0.vob");
    EXPECT_EQ(Format("Eof error record %s (%d/%d)", "MAT", 2048, 500),
              "Eof error record MAT (2048/500)");
    EXPECT_EQ(Format("%s", ""), "");
    const std::string longText(5000, 'x');  // beyond any fixed buffer
    EXPECT_EQ(Format("[%s]", longText.c_str()), "[" + longText + "]");
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(AsciiLower("VTS_01_0.IFO"), "vts_01_0.ifo");
    EXPECT_EQ(AsciiUpper("udf"), "UDF");
    // Bytes of other scripts pass unchanged, whatever the locale says of them.
    EXPECT_EQ(AsciiLower("\xC3\x84RGER@[`{"), "\xC3\x84rger@[`{");
    // The characters @ [ ` { sit directly before and after the ranges A-Z and a-z, so a range
    // check that is off by one at either end would change one of them.
    EXPECT_EQ(AsciiUpper("\xC3\xA4rger@[`{"), "\xC3\xA4RGER@[`{");
    EXPECT_TRUE(EqualsNoCase("Video_TS", "VIDEO_ts"));
    // One text is a prefix of the other: the lengths must match too, not just the shared
    // characters.
    EXPECT_FALSE(EqualsNoCase("video_ts", "video_t"));
    EXPECT_FALSE(EqualsNoCase("\xC3\x84", "\xC3\xA4"));  // not ASCII: not folded
    EXPECT_TRUE(EqualsNoCase("", ""));
}

// The limit counts the closing notice. Of the 3002 lines offered, kMaxLines - 1 are kept, and
// kFullText takes the last slot once. That is why index kMaxLines - 2 holds the last real line.
// The limit must stay small enough for these pushes to overflow it, or the size check fails.
TEST(MessageList, HoldsABoundedNumberOfLinesAndSaysOnceThatItStopped) {
    MessageList messages;
    messages.push_back("first");
    for (int i = 0; i < 3000; ++i) messages.push_back("again");
    messages.push_front("late");  // too late for the front as well
    ASSERT_EQ(messages.size(), MessageList::kMaxLines);
    EXPECT_EQ(messages.front(), "first");
    EXPECT_EQ(messages[MessageList::kMaxLines - 2], "again");
    EXPECT_EQ(messages.back(), MessageList::kFullText);

    messages.clear();  // the next load starts with room again
    messages.push_front("a");
    messages.push_front("b");
    // push_front places its line ahead of those already there, so the later "b" comes first.
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.end()),
              (std::vector<std::string>{"b", "a"}));
}

TEST(IsValidUtf8, WellFormedSequencesOnly) {
    const char* const valid[] = {"",
                                 "plain/ascii",
                                 "caf\xC3\xA9",
                                 "\xE2\x82\xAC",
                                 "\xF0\x9F\x8E\xAC",
                                 "\xF4\x8F\xBF\xBF",
                                 "\xED\x9F\xBF"};
    for (const char* text : valid) EXPECT_TRUE(IsValidUtf8(text)) << text;
    // Having the right number of bytes is not enough. Besides stray and cut-off sequences, the
    // list holds overlong forms, a surrogate and a value past the end of Unicode, which a check of
    // lead and continuation bytes alone would let through.
    const char* const invalid[] = {
        "\xFF",
        "Zentavo \xFF\xFE",
        "\x80",
        "\xC3",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xF0\x80\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xE2\x82",
        "\xC3\x28",
        "\xF8\x88\x80\x80\x80",
    };
    for (const char* text : invalid) EXPECT_FALSE(IsValidUtf8(text)) << text;
}

}  // namespace
}  // namespace zentavo
