// A finished file's streams read back with libavformat: video found in any container, sound
// alone told apart, and a file that is no media file left undecided.
#include "rip/vlc/ProbedOutputFiles.h"

#include "platform/linux/NativeOutputFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/rip/vlc/EngineHarness.h"
#include "tests/support/Process.h"

namespace zentavo {
namespace {

// A second of 440 Hz sound alone, in the container ffmpeg gives the name's extension.
std::string SoundAlone(const std::string& folder, const std::string& name) {
    const std::string file = folder + "/" + name;
    const test::ProcessResult made =
        test::RunProcess({ZENTAVO_FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                          "-i", "sine=frequency=440:sample_rate=48000:duration=1", file});
    EXPECT_EQ(made.exitCode, 0) << file;
    return file;
}

TEST(ProbedOutputFiles, VideoIsFoundInAnyContainerAndSoundAloneIsTold) {
    const std::string folder = test::FreshFolder("probed-output");
    EXPECT_EQ(FileHoldsVideo(test::Clip()), std::optional<bool>(true));
    for (const char* name : {"sound.ts", "sound.ogg", "sound.avi", "sound.asf", "sound.mpg"})
        EXPECT_EQ(FileHoldsVideo(SoundAlone(folder, name)), std::optional<bool>(false)) << name;
    // A rip writes under a partial name, which names no container: the bytes tell.
    std::filesystem::copy_file(test::Clip(), folder + "/clip.mpg.part");
    std::filesystem::copy_file(folder + "/sound.ogg", folder + "/sound.ogg.part");
    EXPECT_EQ(FileHoldsVideo(folder + "/clip.mpg.part"), std::optional<bool>(true));
    EXPECT_EQ(FileHoldsVideo(folder + "/sound.ogg.part"), std::optional<bool>(false));
    std::ofstream(folder + "/notes.txt") << "not a media file";
    EXPECT_EQ(FileHoldsVideo(folder + "/notes.txt"), std::nullopt);
    EXPECT_EQ(FileHoldsVideo(folder + "/missing.mpg"), std::nullopt);
}

TEST(ProbedOutputFiles, TheLetterPathIsReadAtItsNativeFolder) {
    const std::string folder = test::FreshFolder("probed-output-letters");
    SoundAlone(folder, "sound.ogg");
    const DriveNamespace drives(folder, {}, {});
    NativeOutputFiles native(drives);
    ProbedOutputFiles files(native, drives);
    EXPECT_EQ(files.HoldsVideo("C:\\sound.ogg"), std::optional<bool>(false));
    EXPECT_EQ(files.FileSize("C:\\sound.ogg"), native.FileSize("C:\\sound.ogg"));
}

}  // namespace
}  // namespace zentavo
