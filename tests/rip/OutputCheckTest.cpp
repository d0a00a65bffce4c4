// What a rip leaves: an MP4 plays only with its index, and only holds video with a video track;
// any other file holds video when its reader finds a video stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rip/OutputCheck.h"
#include "tests/rip/RipFixture.h"
#include "tests/support/FakeRipServices.h"

namespace zentavo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One box: its 32-bit size, its type, its body.
Bytes BoxOf(const char* type, const Bytes& body = {}) {
    const auto size = static_cast<std::uint32_t>(8 + body.size());
    Bytes box = {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                 static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    box.insert(box.end(), type, type + 4);
    box.insert(box.end(), body.begin(), body.end());
    return box;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A track whose handler is kind ("vide", "soun").
Bytes Track(const char* kind) {
    Bytes handler(8, 0);  // version, flags, component type
    handler.insert(handler.end(), kind, kind + 4);
    handler.resize(handler.size() + 12, 0);
    return BoxOf("trak",
                 BoxOf("mdia", Join({BoxOf("mdhd", Bytes(24, 0)), BoxOf("hdlr", handler)})));
}

const Bytes kFtyp = BoxOf("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
const Bytes kMdat = BoxOf("mdat", Bytes(64, 0x55));

TEST(OutputCheck, AnMp4PlaysWithItsIndexAndHoldsVideoWithAVideoTrack) {
    const Bytes cutIndex = [] {
        Bytes b = Join({kFtyp, kMdat, BoxOf("moov", Track("vide"))});
        b.resize(b.size() - 10);  // the muxer's last write refused
        return b;
    }();
    Bytes overlong = Join({kFtyp, kMdat});
    overlong[kFtyp.size() + 2] = 0x7F;
    // A 64-bit mdat size, as a muxer writes for a long film.
    Bytes largeMdat = {0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0, 0, 0, 0, 24};
    largeMdat.resize(24, 0x11);
    struct Case {
        const char* what;
        Bytes bytes;
        OutputState state;
    };
    const Case cases[] = {
        {"index after the data", Join({kFtyp, kMdat, BoxOf("moov", Track("vide"))}),
         OutputState::Playable},
        {"index first", Join({kFtyp, BoxOf("moov", Join({Track("soun"), Track("vide")})), kMdat}),
         OutputState::Playable},
        {"64-bit data box", Join({kFtyp, largeMdat, BoxOf("moov", Track("vide"))}),
         OutputState::Playable},
        {"no index: stopped before the muxer closed it", Join({kFtyp, kMdat}),
         OutputState::NoIndex},
        {"index cut off", cutIndex, OutputState::NoIndex},
        {"data box claims more than the file", overlong, OutputState::NoIndex},
        {"sound track only", Join({kFtyp, kMdat, BoxOf("moov", Track("soun"))}),
         OutputState::NoVideo},
        {"MPEG transport stream", Bytes(188 * 4, 0x47), OutputState::Playable},
        {"empty", Bytes{}, OutputState::Empty},
    };
    for (const Case& c : cases) {
        FakeOutputFiles files;
        files.AddFile("C:\\out.mp4", c.bytes);
        EXPECT_EQ(InspectOutput(files, "C:\\out.mp4"), c.state) << c.what;
    }
    FakeOutputFiles none;
    EXPECT_EQ(InspectOutput(none, "C:\\out.mp4"), OutputState::Missing);
}

TEST(OutputCheck, AnyOtherContainerHoldsVideoWhenItsReaderFindsAVideoStream) {
    // A muxer that refused the video stream writes the sound alone in any container.
    struct Case {
        const char* what;
        std::optional<bool> video;  // what the files' reader finds; nothing: it cannot tell
        OutputState state;
    };
    const Case cases[] = {
        {"video found", true, OutputState::Playable},
        {"sound alone", false, OutputState::NoVideo},
        {"a reader that cannot tell", std::nullopt, OutputState::Playable},
    };
    for (const Case& c : cases) {
        FakeOutputFiles files;
        files.AddFile("C:\\out.ogg", Bytes(188 * 4, 0x47));
        if (c.video) files.video["C:\\out.ogg"] = *c.video;
        EXPECT_EQ(InspectOutput(files, "C:\\out.ogg"), c.state) << c.what;
    }
}

// The rip's end with an MP4 profile: what plays is kept, what cannot is removed, and an index
// lost at the close makes the attempt a failed one.
TEST_F(RipTest, AnMp4WithoutItsIndexIsNeitherKeptNorConverted) {
    profile.video.videoMethod = 4;  // MP4
    const std::string partial = "C:\\Converted Videos\\MOVIE.mp4.part";
    const std::string incomplete = "C:\\Converted Videos\\MOVIE (incomplete).mp4";
    engine.writes = nullptr;

    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    Tick();
    out.AddFile(partial, Join({kFtyp, kMdat}));
    planner.StopRip();
    EXPECT_EQ(out.removed, std::vector<std::string>{partial});
    EXPECT_EQ(out.files.count(incomplete), 0u);
    EXPECT_EQ(Var("_root.progresstxt"), "");
    EXPECT_EQ(History("_root.progresstxt").at(1),
              "Ripping Stopped at 50%: the unfinished file could not be played and was removed");

    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    Tick();
    out.AddFile(partial, Join({kFtyp, kMdat, BoxOf("moov", Track("vide"))}));
    planner.StopRip();
    EXPECT_EQ(out.files.count(incomplete), 1u);
    EXPECT_EQ(planner.Report().keptFile, incomplete);

    // The engine said it ended well, but the index never reached the disk.
    out.files.clear();
    out.removed.clear();
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    planner.StartRip(0);
    out.AddFile(partial, Join({kFtyp, kMdat}));
    Tick(2);
    EXPECT_EQ(planner.Report().reason,
              "the video file could not be written to its end (it has no index)");
    EXPECT_EQ(out.files.count("C:\\Converted Videos\\MOVIE.mp4"), 0u);
}

// The user's file of the final name stays as it was until a rip has converted: Yes to the
// overwrite question replaces it only then.
TEST_F(RipTest, TheFinalNameOnlyEverHoldsAConvertedRip) {
    out.AddFile(kTarget, 100);
    h.box.answers = {MessageAnswer::Yes};
    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    Tick();
    EXPECT_EQ(out.files.at(kTarget), 100u);
    planner.StopRip();
    EXPECT_EQ(out.files.at(kTarget), 100u);
    EXPECT_EQ(out.files.at(kIncomplete), 4096u);

    // A second stopped rip keeps its own incomplete file beside the first.
    h.box.answers = {MessageAnswer::Yes};
    engine.ScriptItem({{0.5f, 3}});
    planner.StartRip(0);
    Tick();
    planner.StopRip();
    EXPECT_EQ(planner.Report().keptFile, "C:\\Converted Videos\\MOVIE (incomplete 2).mpg");

    h.box.answers = {MessageAnswer::Yes};
    engine.writeSize = 5000;
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    planner.StartRip(0);
    Tick(2);
    EXPECT_EQ(planner.LastOutcome(), RipOutcome::Converted);
    EXPECT_EQ(out.files.at(kTarget), 5000u);
    EXPECT_EQ(out.renamed.back(), std::string(kPartial) + " -> " + kTarget);
    EXPECT_EQ(out.files.count(kPartial), 0u);

    // A leftover partial file of another run is left alone: the rip writes beside it.
    out.AddFile(kPartial, 7);
    profile.options.doNotAskOverwrite = 1;
    planner.StartRip(0);
    EXPECT_NE(Chains().back().find("MOVIE.mpg.2.part"), std::string::npos);
    EXPECT_EQ(out.files.at(kPartial), 7u);
}

}  // namespace
}  // namespace zentavo::test
