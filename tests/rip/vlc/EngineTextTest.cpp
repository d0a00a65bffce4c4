// The engine adapter's pure parts, with no engine started: how the program's MRL and chain text
// are translated at libvlc's edge, how the engine's log tells an item's end, the options an
// engine is made with and the size the preview's pictures are drawn at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "rip/vlc/VLCControl.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

const std::string kTranscode =
    ":sout=#transcode{vcodec=mp1v,vb=1024,scale=1,acodec=mpga,ab=128,channels=2,samplerate="
    "48000,deinterlace}";

DriveNamespace Drives(const std::string& home, const std::vector<VirtualDrive>& virtualDrives) {
    return DriveNamespace(home, {{"/media/cdrom", "/dev/sr0", "udf", "FILM"}}, virtualDrives);
}

TEST(EngineTranslation, MrlDrivePartBecomesTheDrivesNativeFolder) {
    const DriveNamespace drives = Drives("/nowhere/ann", {{'D', "/srv/dvd dir é#%"}});
    struct Case {
        const char* mrl;
        const char* location;
    };
    const Case cases[] = {
        {"dvdsimple://D:", "dvdsimple:///srv/dvd%20dir%20%C3%A9%23%25"},
        {"dvdsimple://e:", "dvdsimple:///media/cdrom"},  // a UDF mount, read through its folder
        {"dvdsimple://", "dvdsimple://"},                // the engine's default drive
        {"/srv/clip.mpg", "/srv/clip.mpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateMrl(drives, c.mrl), c.location) << c.mrl;
    // libvlc would read the default drive instead of failing on these.
    for (const char* mrl : {"dvdsimple://Q:", "dvdsimple://DD"}) try {
            TranslateMrl(drives, mrl);
            ADD_FAILURE() << "taken: " << mrl;
        } catch (const EngineError& error) {
            EXPECT_EQ(error.Failure(), EngineFailure::AddressRefused) << mrl;
        }
}

TEST(EngineTranslation, AFolderMrlBecomesTheNativeFolderTheCatalogueRead) {
    namespace fs = std::filesystem;
    const test::TempFolder root("zentavo-copies");
    fs::create_directories(root.Path() / "Copies" / "Film #1" / "VIDEO_TS");
    const DriveNamespace drives = Drives("/nowhere/ann", {{'D', root.String()}});
    // Names are found without regard to case, as the catalogue's file searches find them.
    EXPECT_EQ(DiscFolder(drives, "dvdsimple://D:\\copies\\FILM #1"),
              (root.Path() / "Copies" / "Film #1").string());
    EXPECT_EQ(DiscFolder(drives, "dvdsimple://d:\\Copies\\Film #1\\video_ts"),
              (root.Path() / "Copies" / "Film #1" / "VIDEO_TS").string());
    EXPECT_EQ(DiscFolder(drives, "dvdsimple://D:"), root.String());
    for (const char* mrl : {"dvdsimple://Q:\\Copies", "dvdsimple://D:Copies"}) try {
            DiscFolder(drives, mrl);
            ADD_FAILURE() << "taken: " << mrl;
        } catch (const EngineError& error) {
            EXPECT_EQ(error.Failure(), EngineFailure::AddressRefused) << mrl;
        }
}

TEST(EngineTranslation, OutputPathBecomesOneQuotedDstValueOfTheNativeFile) {
    const DriveNamespace drives = Drives("/nowhere/ann", {});
    struct Case {
        std::string option;
        std::string tap;
        std::string translated;
    };
    const std::string standard =
        kTranscode + ":standard{access=file,mux=ts,url=\"C:\\Converted Videos\\MOVIE.mpg\"}";
    const std::string duplicate =
        kTranscode + ":duplicate{dst=display,dst=std{access=file,mux=ts,url=\"C:\\a}\"b.mpg\"}}";
    const Case cases[] = {
        {standard, "",
         kTranscode +
             ":standard{access=file,mux=ts,dst=\"/nowhere/ann/Converted Videos/MOVIE.mpg\"}"},
        {kTranscode + ":standard{access=file,mux=ps,url=\"C:\\it's \"q\" a}b\\.mpg\"}", "",
         kTranscode +
             ":standard{access=file,mux=ps,dst=\"/nowhere/ann/it\\'s \\\"q\\\" a}b/.mpg\"}"},
        // The display branch would play the conversion at the disc's speed: it is dropped.
        {duplicate, "", kTranscode + ":std{access=file,mux=ts,dst=\"/nowhere/ann/a}\\\"b.mpg\"}"},
        // With a tap, the file's chain is one quoted value of duplicate{}, escaped once more,
        // and the tap hears the video alone.
        {standard, "smem{t}",
         kTranscode + ":duplicate{dst=\"standard{access=file,mux=ts,dst=\\\"/nowhere/ann/Converted "
                      "Videos/MOVIE.mpg\\\"}\",dst=smem{t},select=\"noaudio,nospu\"}"},
        {duplicate, "smem{t}",
         kTranscode + ":duplicate{dst=\"std{access=file,mux=ts,dst=\\\"/nowhere/ann/"
                      "a}\\\\\\\"b.mpg\\\"}\",dst=smem{t},select=\"noaudio,nospu\"}"},
        {":no-sout-all", "smem{t}", ":no-sout-all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateOption(drives, c.option, c.tap), c.translated) << c.option;

    const std::string foreign[] = {
        ":sout=#display",
        kTranscode + ":std{access=file,mux=ts,url=\"C:\\x.mpg\"}",
        kTranscode + ":standard{access=file,mux=ts,dst=\"/tmp/x.mpg\"}",
        kTranscode + ":standard{access=file,mux=ts,url=\"C:\\x.mpg\"",
        kTranscode + ":duplicate{dst=display,dst=std{access=file,mux=ts,url=\"C:\\x.mpg\"}",
        kTranscode + ":standard{access=file,mux=ts,url=\"Q:\\x.mpg\"}",  // no drive Q
    };
    for (const std::string& option : foreign) {
        try {
            TranslateOption(drives, option);
            ADD_FAILURE() << "taken: " << option;
        } catch (const EngineError& error) {
            EXPECT_EQ(error.Failure(), EngineFailure::ChainRefused) << option;
        }
    }
}

// The engine's own format texts (libvlc 3), as its plugins log them when the fault happens, and
// some it logs in every good conversion.
TEST(EngineLog, ErrorMessagesTellHowAnItemEnded) {
    struct Case {
        const char* module;
        const char* format;
        JobOutcome outcome;
    };
    const Case cases[] = {
        {"dvdread", "read failed for %d/%d blocks at 0x%02x", JobOutcome::ReadError},
        {"dvdread", "read failed for block %d", JobOutcome::ReadError},
        {"dvdread", "cannot open title (VTS_%02d_1.VOB)", JobOutcome::ReadError},
        {"dvdread", "DvdReadSetArea(0,0,%i) failed (can't decrypt DVD?)", JobOutcome::ReadError},
        {"file", "cannot write: %s", JobOutcome::WriteError},
        {"file", "cannot create %s: %s", JobOutcome::WriteError},
        {"stream_out_standard", "no suitable sout access module for `%s/%s://%s'",
         JobOutcome::WriteError},
        {"stream_out_transcode",
         "cannot find video encoder (module:%s fourcc:%4.4s). Take a look few lines earlier to "
         "see possible reason.",
         JobOutcome::MissingCodec},
        {"stream_out_transcode", "cannot find audio encoder (module:%s fourcc:%4.4s).",
         JobOutcome::MissingCodec},
        {"stream_out_transcode", "cannot add this stream", JobOutcome::MissingCodec},
        {"stream_out_standard", "no suitable sout mux module for `%s/%s://%s'",
         JobOutcome::MissingCodec},
        // Logged as errors by conversions that go well.
        {"dvdread", "Failed next title, trying another: %i", JobOutcome::Running},
        {"dvdread", "Couldn't find device name.", JobOutcome::Running},
        {"avcodec", "Unknown option \"%s\"", JobOutcome::Running},
        // A stream passed through untranscoded (a subtitle) that the muxer does not take.
        {"main", "cannot add this stream", JobOutcome::Running},
        // The text alone does not decide: the plugin must be the one that means it.
        {"mux_ts", "cannot write: %s", JobOutcome::Running},
        {nullptr, "cannot write: %s", JobOutcome::Running},
        {"file", nullptr, JobOutcome::Running},
        // Translated dialog texts, which a user's language would change.
        {"main", "DVDRead could not read %d/%d blocks at 0x%02x.", JobOutcome::Running},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEngineMessage(c.module, c.format), c.outcome)
            << (c.module ? c.module : "(none)") << ": " << (c.format ? c.format : "(none)");
}

TEST(EnginePicture, SizeKeepsTheSourceShapeNoWiderThanThePaneAndNeverEnlarged) {
    struct Case {
        unsigned width, height;
        QSize size;
    };
    const Case cases[] = {
        {720, 480, {320, 213}}, {720, 576, {320, 256}}, {352, 240, {320, 218}},
        {160, 120, {160, 120}}, {321, 1, {320, 1}},     {0, 480, {}},
        {480, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSize(c.width, c.height), c.size) << c.width << "x" << c.height;
    // A hostile shape gives a small picture all the same.
    EXPECT_EQ(PictureSize(~0u, 1), QSize(kPictureWidth, 1));
    EXPECT_EQ(PictureSize(1000, ~0u), QSize(kPictureWidth, kPictureWidth * 16));
}

TEST(EnginePicture, TheEngineNeverOpensAPictureOrSoundOutput) {
    // Either would play the conversion at the disc's speed, and a sound device is the user's.
    const std::vector<std::string> arguments = EngineArguments(FrameRate{30000, 1001});
    const auto has = [&](const char* argument) {
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    };
    EXPECT_TRUE(has("--vout=dummy"));
    EXPECT_TRUE(has("--aout=dummy"));
    for (const std::string& argument : arguments) {
        EXPECT_EQ(argument.find("vmem"), std::string::npos) << argument;
        EXPECT_EQ(argument.find("--gain"), std::string::npos) << argument;
    }
}

}  // namespace
}  // namespace zentavo
