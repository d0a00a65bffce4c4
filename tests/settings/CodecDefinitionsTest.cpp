// codecs.ini read as a private profile file, and its bar-separated codec lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/CodecDefinitions.h"
#include "tests/support/FakeFileSystem.h"

namespace zentavo {
namespace {

using List = std::vector<std::string>;

TEST(SplitCodecList, SplitsAtEveryBar) {
    struct Case {
        const char* value;
        List expected;
    };
    // Empty names at the start or in the middle are kept, so later names hold their positions, but
    // a final bar adds no entry: a|b| gives two names and a single bar gives one empty name.
    const Case cases[] = {
        {"", {}},
        {"DIV3", {"DIV3"}},
        {"DIV3|MP4V|H264", {"DIV3", "MP4V", "H264"}},
        {"a||b", {"a", "", "b"}},
        {"a|b|", {"a", "b"}},
        {"|a", {"", "a"}},
        {"|", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SplitCodecList(c.value), c.expected);
    }
}

TEST(CodecAt, LowerCasesTheNameAndNeverReadsOutsideTheList) {
    // The list becomes DIV3, MP4V, an empty name and H264. Index 2 therefore exists but holds no
    // codec, while index 4 is the first one past the end; both give nullopt.
    const List list = SplitCodecList("DIV3|MP4V||H264");
    EXPECT_EQ(CodecAt(list, "1"), "mp4v");
    EXPECT_EQ(CodecAt(list, "0"), "div3");
    EXPECT_EQ(CodecAt(list, "x"), "div3");        // no digits: index 0
    EXPECT_EQ(CodecAt(list, "2"), std::nullopt);  // an empty name is no codec
    EXPECT_EQ(CodecAt(list, "4"), std::nullopt);
    EXPECT_EQ(CodecAt({}, "0"), std::nullopt);
}

TEST(CodecDefinitions, ReadsLikeAPrivateProfileFile) {
    // The text mixes CRLF and LF line ends, starts with a UTF-8 byte order mark and ends without a
    // line break. It also repeats a key within a section and repeats a section in other case, so
    // that the first occurrence can be seen to win in both situations.
    const auto ini = CCodecDefinitions::Parse(
        "\xEF\xBB\xBF"
        "orphan=before any section\r\n"
        "; comment=not a key\r\n"
        "[mpeg ts]\r\n"
        "  VideoCodec = MP1V|MP2V  \r\n"
        "audiocodec=MPGA\r\n"
        "audiocodec=second is never read\r\n"
        "[ AVI ]\n"
        "videocodec=\"DIV3|MP4V\"\n"
        "audiocodec='MP3'\n"
        "novalue\n"
        "=nokey\n"
        "[MPEG TS]\n"
        "extra=a later section of the same name is never read\n"
        "[OGG\n"
        "videocodec=THEO\n"
        "[MP4]\n"
        "videocodec=\n"
        "audiocodec=\"MP4A");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Lookups ignore the case of section and key. A key that is absent, lacks an equals sign or
    // stands before the first section reads as empty text, the same as a key stored with no value,
    // so callers cannot tell these apart.
    const Case cases[] = {
        {"MPEG TS", "videocodec", "MP1V|MP2V"},
        {"Mpeg Ts", "AUDIOCODEC", "MPGA"},
        {"MPEG TS", "extra", ""},
        {"AVI", "videocodec", "DIV3|MP4V"},
        {"AVI", "audiocodec", "MP3"},
        {"AVI", "novalue", ""},
        {"AVI", "", ""},
        {"OGG", "videocodec", "THEO"},  // a header without its bracket still opens a section
        {"MP4", "videocodec", ""},
        {"MP4", "audiocodec", ""},  // only matching quotes are taken off: no codec name
        {"", "orphan", ""},
        {"ASF", "videocodec", ""},
        {"MPEG TS", "comment", ""},
        {"; comment", "not a key", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.GetValue(c.section, c.key), c.expected);
    }
}

TEST(CodecDefinitions, ValuesAreCutAt254Characters) {
    // The key is extra because codec lists are filtered by name: a single 300-letter name under
    // videocodec would be dropped as too long instead of being cut to 254 characters.
    const std::string longValue(300, 'x');
    const auto ini = CCodecDefinitions::Parse("[AVI]\nextra=" + longValue + "\n");
    EXPECT_EQ(ini.GetValue("AVI", "extra"), longValue.substr(0, 254));
}

TEST(CodecDefinitions, OnlyCodecNamesReachTheLists) {
    // A name is written into the engine's chain as it stands: one that closes the transcode
    // part and opens another would have the engine write a second file elsewhere.
    const auto ini = CCodecDefinitions::Parse(
        "[AVI]\n"
        "videocodec=MP4V|mp4v}:duplicate{dst=std{access=file,url=/tmp/x}}| H264 ||DIV3|\n"
        "audiocodec=MP3|a52,ab=9|s16l|mp3 x|" +
        std::string(17, 'a') + "|" + std::string(16, 'a') + "|wma2\n" +
        "[MPEG TS]\nvideocodec=x264-10bit.hi_q\naudiocodec=\xC3\xA9|MPGA\n");
    // The rejected entry disappears together with its bar, blanks around H264 are trimmed, and the
    // empty name before DIV3 stays. H264 thus moves from position 2 to position 1, and indexes
    // into the list count after this filtering.
    EXPECT_EQ(ini.GetValue("AVI", "videocodec"), "MP4V|H264||DIV3");
    // Three entries go: one with a comma and an equals sign, one with a blank, and the one of 17
    // letters. The name of 16 letters is the longest that passes.
    EXPECT_EQ(ini.GetValue("AVI", "audiocodec"), "MP3|s16l|" + std::string(16, 'a') + "|wma2");
    EXPECT_EQ(ini.ReadContainer(6).videoCodecs, (List{"MP4V", "H264", "", "DIV3"}));
    EXPECT_EQ(ini.GetValue("MPEG TS", "videocodec"), "x264-10bit.hi_q");
    EXPECT_EQ(ini.GetValue("MPEG TS", "audiocodec"), "MPGA");
    // One message for AVI video, three for AVI audio and one for MPEG TS audio make five, in file
    // order. The check is an ASSERT because the lines below index the list up to 4.
    ASSERT_EQ(ini.Messages().size(), 5u);
    EXPECT_EQ(ini.Messages()[0],
              "codecs.ini [AVI] videocodec: \"mp4v}:duplicate{dst=std{access=file,url=/tmp/x}}\" "
              "is no codec name and is left out");
    EXPECT_EQ(ini.Messages()[4],
              "codecs.ini [MPEG TS] audiocodec: \"\xC3\xA9\" is no codec name and is left out");

    for (const char* name : {"MP1V", "h264", "s16l", "x264-10bit.hi_q"})
        EXPECT_TRUE(IsCodecName(name)) << name;
    // Each name breaks one rule: empty, a character with a meaning in the chain or in quoting, or,
    // in the last one, 17 letters.
    for (const char* name :
         {"", "a,b", "a}", "a{", "a b", "a\"", "a'", "a:b", "a=b", "a\\b", "aaaaaaaaaaaaaaaaa"})
        EXPECT_FALSE(IsCodecName(name)) << name;
}

// The fake file system takes raw bytes; the text is copied one character to one byte, with no
// terminator added.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(CodecDefinitions, LoadsThroughTheFileSystemAndReadsAContainersChoices) {
    test::FakeFileSystem files;
    // The section MPEG 1, with a blank, is a decoy placed first: container 2 must read MPEG1, so
    // blanks inside a section name count.
    files.AddFile("Z:\\opt\\zentavo\\codecs.ini", Bytes("[MPEG 1]\nvideocodec=WRONG\n"
                                                        "[MPEG1]\nvideocodec=MP1V|MP2V\n"
                                                        "[AVI]\naudiocodec=MP3|MPGA\n"));
    const auto ini = CCodecDefinitions::Load(files, "Z:\\opt\\zentavo\\codecs.ini");

    const ContainerCodecs mpeg1 = ini.ReadContainer(2);
    EXPECT_EQ(mpeg1.videoValue, "MP1V|MP2V");
    EXPECT_EQ(mpeg1.videoCodecs, (List{"MP1V", "MP2V"}));
    EXPECT_EQ(mpeg1.audioValue, "");
    EXPECT_EQ(mpeg1.audioCodecs, List{});

    // A section that lacks one of its two keys yields an empty value and an empty list for that
    // key only; the other is read normally.
    const ContainerCodecs avi = ini.ReadContainer(6);
    EXPECT_EQ(avi.videoValue, "");
    EXPECT_EQ(avi.videoCodecs, List{});
    EXPECT_EQ(avi.audioCodecs, (List{"MP3", "MPGA"}));

    // Valid containers are 0 to 7, so -1 and 8 are the nearest numbers on either side; they give
    // empty choices and no error.
    for (int outside : {-1, 8}) {
        const ContainerCodecs none = ini.ReadContainer(outside);
        EXPECT_EQ(none.videoValue, "");
        EXPECT_EQ(none.audioCodecs, List{});
    }

    // A file that is not there behaves like an empty one: Load still returns a usable object whose
    // lookups find nothing.
    const auto missing = CCodecDefinitions::Load(files, "Z:\\opt\\zentavo\\other.ini");
    EXPECT_EQ(missing.GetValue("MPEG1", "videocodec"), "");
    EXPECT_EQ(missing.ReadContainer(2).videoCodecs, List{});
}

}  // namespace
}  // namespace zentavo
