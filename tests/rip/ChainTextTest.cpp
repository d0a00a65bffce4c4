// The texts of a job: engine address, output name, suggested new name and chain text.
#include <gtest/gtest.h>

#include <functional>

#include "rip/ChainText.h"
#include "tests/support/CaseNames.h"

namespace zentavo {
namespace {

// Compares the texts built for a rip with the exact texts expected, so a changed character or a
// different order of the pieces fails. Names made from labels and chains made from profiles are
// tables, with one test per row. Addresses, the length limit and suggested names are checked
// inside plain tests.
TEST(ChainTextTest, MrlNamesTheFolderThatHoldsTheDisc) {
    struct Case {
        const char* discFolder;
        const char* mrl;
    };
    const Case cases[] = {
        {"D:\\VIDEO_TS", "dvdsimple://D:"},  // a disc in a drive: the drive
        {"D:\\VIDEO_TS\\", "dvdsimple://D:"},
        {"E:\\MOVIES\\VIDEO_TS", "dvdsimple://E:\\MOVIES"},  // a copy: its own folder
        {"Z:\\home\\ann\\Copies\\Film 2\\video_ts\\", "dvdsimple://Z:\\home\\ann\\Copies\\Film 2"},
        {"E:\\Backup\\FILM", "dvdsimple://E:\\Backup\\FILM"},  // IFO files right in the folder
        {"VIDEO_TS", "dvdsimple://"},                          // no backslash: no drive part
        {"", "dvdsimple://"},
    };
    for (const Case& c : cases) EXPECT_EQ(DiscMrl(c.discFolder), c.mrl) << c.discFolder;
}

struct NameCase {
    const char* what;
    const char* label;
    const char* name;
};

// What the case is, also in the names ctest shows.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class OutputNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTest, LabelBecomesAPlainFileName) {
    // The 3 shows only in the fallback name, dvdRip_Movie3, which is used when nothing of the
    // label is left.
    EXPECT_EQ(OutputName(GetParam().label, 3), GetParam().name);
}

// Each reserved or control character becomes one underscore, while dots and spaces go only at the
// ends: "../../etc/passwd" loses its first two dots and keeps the inner pair, giving
// "_.._etc_passwd". The bytes of accented letters pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Labels, OutputNameTest,
    ::testing::Values(NameCase{"plain", "MOVIE", "MOVIE"},
                      NameCase{"spaces and a digit", "My Movie 2", "My Movie 2"},
                      NameCase{"empty", "", "dvdRip_Movie3"},
                      NameCase{"dots in spaces", "  ..  ", "dvdRip_Movie3"},
                      NameCase{"dots only", "..", "dvdRip_Movie3"},
                      NameCase{"dots and spaces around", " .MOVIE. ", "MOVIE"},
                      NameCase{"reserved characters", "a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
                      NameCase{"parent folders", "../../etc/passwd", "_.._etc_passwd"},
                      NameCase{"parent folders backslashed", "..\\..\\Windows", "_.._Windows"},
                      NameCase{"drive colon", "C:x", "C_x"},
                      NameCase{"control characters", "tab\there\nnul\x7f", "tab_here_nul_"},
                      NameCase{"unicode", "Ünïcødé", "Ünïcødé"}),
    [](const auto& row) { return test::CaseName(row.param.what); });

TEST(ChainTextTest, ALongLabelIsCutToFitTheFileNameLimit) {
    const std::string folder = "C:\\Converted Videos\\";
    // Valid only for paths that start with folder. The calls below pass the folder without its
    // closing backslash, and the path built must contain it.
    auto nameOf = [&](const std::string& path) { return path.substr(folder.size()); };
    // 251 bytes and ".mpg" fill the 255 exactly; one more is cut.
    EXPECT_EQ(nameOf(DefaultOutputPath("C:\\Converted Videos", std::string(251, 'a'), 1, ".mpg")),
              std::string(251, 'a') + ".mpg");
    EXPECT_EQ(nameOf(DefaultOutputPath("C:\\Converted Videos", std::string(300, 'a'), 1, ".mpg")),
              std::string(251, 'a') + ".mpg");
    // A cut never splits a character of several bytes, and leaves no trailing space or dot.
    std::string wide;
    while (wide.size() < 260) wide += "\xC3\xA9";  // é
    // wide is 260 bytes, 130 characters of two bytes. A cut at 251 would split the 126th, so 125
    // characters or 250 bytes stay, and ".mpg" adds 4.
    const std::string cut = nameOf(DefaultOutputPath("C:\\Converted Videos", wide, 1, ".mpg"));
    EXPECT_EQ(cut.size(), 250u + 4u);
    EXPECT_EQ(cut.substr(0, 250), wide.substr(0, 250));
    // This label has 256 bytes, and its first 251 end in a space. The trimming therefore has to
    // come after the cut: before it, the label ends in "b" and there is nothing to trim.
    EXPECT_EQ(nameOf(DefaultOutputPath("C:\\Converted Videos", std::string(250, 'a') + "  .. b", 1,
                                       ".mpg")),
              std::string(250, 'a') + ".mpg");
}

TEST(ChainTextTest, SuggestedNameDropsOnlyTheFileExtension) {
    EXPECT_EQ(SuggestedNewName("C:\\Converted Videos\\MOVIE.mpg"),
              "C:\\Converted Videos\\MOVIE_new_");
    EXPECT_EQ(SuggestedNewName("C:\\Converted Videos\\A.B.avi"), "C:\\Converted Videos\\A.B_new_");
    // Only a dot after the last backslash starts an extension. Cutting at the last dot of the
    // whole path would give "C:\v1_new_" here.
    EXPECT_EQ(SuggestedNewName("C:\\v1.0\\MOVIE"), "C:\\v1.0\\MOVIE_new_");
    EXPECT_EQ(FileExtension("C:\\x\\Name.MOV"), ".MOV");
    EXPECT_EQ(FileExtension("C:\\v1.0\\Name"), "");
}

struct ChainCase {
    const char* what;
    std::function<void(CEncodingProfile&)> change;
    ChainForm form;
    const char* path;
    const char* chain;
};

// gtest finds this overload through the namespace of ChainCase, so the two must stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.what;
}

class ChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainTest, PiecesFollowTheProfile) {
    CEncodingProfile profile;
    profile.video.videoCodec = "mp1v";
    profile.audio.audioCodec = "mpga";
    profile.video.mux = "ts";
    // Runs after the three assignments above, so a case can replace them too. What neither sets
    // keeps the profile's own defaults, such as vb=1024.
    GetParam().change(profile);
    EXPECT_EQ(ChainText(profile, GetParam().path, GetParam().form), GetParam().chain)
        << GetParam().what;
}

// Both forms share the transcode part. Duplicate adds the display as a second target and nests the
// file's part, hence the two closing braces. Paths go in as given, doubled backslash included, and
// a whole scale has no decimals: "scale=2".
INSTANTIATE_TEST_SUITE_P(
    Profiles, ChainTest,
    ::testing::Values(
        ChainCase{"default profile", [](CEncodingProfile&) {}, ChainForm::Standard,
                  "C:\\Converted Videos\\MOVIE.mpg",
                  ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1,acodec=mpga,ab=128,channels=2,"
                  "samplerate=48000,deinterlace}:standard{access=file,mux=ts,url=\"C:\\Converted "
                  "Videos\\MOVIE.mpg\"}"},
        ChainCase{"preview on", [](CEncodingProfile&) {}, ChainForm::Duplicate,
                  "C:\\Converted Videos\\MOVIE.mpg",
                  ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1,acodec=mpga,ab=128,channels=2,"
                  "samplerate=48000,deinterlace}:duplicate{dst=display,dst=std{access=file,mux="
                  "ts,url=\"C:\\Converted Videos\\MOVIE.mpg\"}}"},
        ChainCase{"every setting changed",
                  [](CEncodingProfile& p) {
                      // The braces fill the fields by position, so reordering the profile's fields
                      // would break this case. The last three values, 4, 720 and 480, do not
                      // appear in the expected chain.
                      p.video = {"mp4", "mp4v", 3072, 0.25, 4, 720, 480};
                      p.audio = {22500, 16, 1, "mp4a"};
                  },
                  ChainForm::Standard, "E:\\out\\\\x.mp4",
                  ":sout=#transcode{vcodec=mp4v,vb=3072,scale=0.25,acodec=mp4a,ab=16,channels=1,"
                  "samplerate=22500,deinterlace}:standard{access=file,mux=mp4,url=\"E:\\out\\\\x."
                  "mp4\"}"},
        ChainCase{"scales as the table spells them",
                  [](CEncodingProfile& p) { p.video.scale = 1.75; }, ChainForm::Standard, "x",
                  ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1.75,acodec=mpga,ab=128,channels="
                  "2,samplerate=48000,deinterlace}:standard{access=file,mux=ts,url=\"x\"}"},
        ChainCase{"scale 2", [](CEncodingProfile& p) { p.video.scale = 2; }, ChainForm::Standard,
                  "x",
                  ":sout=#transcode{vcodec=mp1v,vb=1024,scale=2,acodec=mpga,ab=128,channels=2,"
                  "samplerate=48000,deinterlace}:standard{access=file,mux=ts,url=\"x\"}"}),
    [](const auto& row) { return test::CaseName(row.param.what); });

}  // namespace
}  // namespace zentavo
