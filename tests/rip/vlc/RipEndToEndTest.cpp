// A whole rip with the real engine: the Start command on a sample disc in a virtual drive, the
// progress timer ticking through a Qt event loop, until the rip completes; the file is then
// read back with ffprobe.
#include "tests/rip/vlc/RipEndToEnd.h"

namespace zentavo::test {
namespace {

TEST_F(RipEndToEnd, MpegTransportStreamOfTheDisc) {
    Rip();
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();

    // The virtual drive's label is its folder's name, MOVIE.
    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE.mpg");
    EXPECT_EQ(probed.format.at("format_name"), "mpegts");
    ExpectStreams(probed, "mpeg1video", "mp2");
}

TEST_F(RipEndToEnd, Mp4WithMpeg4VideoAndAac) {
    profile.video.videoMethod = 4;  // MP4
    profile.video.videoCodec = "mp4v";
    profile.audio.audioCodec = "mp4a";
    Rip();
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    ExpectProgressRoseToCompletion();

    const Probed probed = ProbeOutput(home + "/Converted Videos/MOVIE.mp4");
    EXPECT_NE(probed.format.at("format_name").find("mp4"), std::string::npos);
    ExpectStreams(probed, "mpeg4", "aac");
}

TEST_F(RipEndToEnd, MissingOutputFolderEndsInTheRetryQuestion) {
    planner->State().outputFolder = "C:\\Nowhere";  // as the Browse command may leave it
    box.answers = {MessageAnswer::No};
    Rip();

    EXPECT_EQ(box.Texts(),
              std::vector<std::string>{"Error in Ripping. \n\tYes:Try Again No:Finish.?"});
    EXPECT_EQ(counted.attempts, 4);
    EXPECT_FALSE(fs::exists(home + "/Nowhere"));
}

}  // namespace
}  // namespace zentavo::test
