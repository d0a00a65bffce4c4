// The program's own access to the disc stream, inside libvlc: libvlc takes it in, its demuxer
// gets every byte the reader hands over, and a name that no reader holds opens nothing.
#include "rip/vlc/DiscAccess.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "rip/vlc/DiscReader.h"
#include "rip/vlc/VLCControl.h"
#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

struct Instance {
    Instance() {
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        vlc = libvlc_new(int(argv.size()), argv.data());
    }
    ~Instance() {
        if (vlc) libvlc_release(vlc);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    std::vector<std::string> arguments = EngineArguments();
    libvlc_instance_t* vlc = nullptr;
};

// Plays media to its end; whether libvlc said it failed.
bool PlayFails(libvlc_media_t* media) {
    libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    std::atomic<bool> failed{false}, ended{false};
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
    const auto failure = [](const libvlc_event_t*, void* flag) {
        static_cast<std::atomic<bool>*>(flag)->store(true);
    };
    libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, failure, &failed);
    libvlc_event_attach(events, libvlc_MediaPlayerEndReached, failure, &ended);
    libvlc_media_player_play(player);
    // The input's own end, not a clock's: the wait is only how often to look.
    while (!failed && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    return failed;
}

std::vector<unsigned char> Everything(CDiscReader& reader) {
    std::vector<unsigned char> all;
    unsigned char buffer[65536];
    for (std::ptrdiff_t n; (n = reader.Read(buffer, sizeof buffer)) > 0;)
        all.insert(all.end(), buffer, buffer + n);
    return all;
}

TEST(DiscAccess, TheDemuxerGetsEveryByteTheReaderHandsOverAndAnUnknownNameOpensNothing) {
    const Instance instance;
    ASSERT_NE(instance.vlc, nullptr);
    // Taken in when the first instance loaded libvlc's modules: the media below go through it.
    ASSERT_TRUE(DiscAccessLoaded());

    const std::unique_ptr<CDiscReader> reader =
        CDiscReader::Open(std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/SHORTNTSC");
    ASSERT_NE(reader, nullptr);
    const std::vector<unsigned char> expected = Everything(*reader);
    ASSERT_GT(expected.size(), 1000u * 2048);

    // libvlc's dump demuxer writes what its input hands it, as it comes.
    const std::string dump = test::FreshFolder("disc-access") + "/dump.ps";
    libvlc_media_t* media =
        libvlc_media_new_location(instance.vlc, reader->AccessName().StreamLocation().c_str());
    ASSERT_NE(media, nullptr);
    libvlc_media_add_option(media, ":demux=demuxdump");
    libvlc_media_add_option(media, (":demuxdump-file=" + dump).c_str());
    EXPECT_FALSE(PlayFails(media));
    std::ifstream in(dump, std::ios::binary);
    const std::vector<unsigned char> dumped{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
    EXPECT_EQ(dumped.size(), expected.size());
    EXPECT_TRUE(dumped == expected);

    // A name given out once and since forgotten, and one never given out.
    std::string forgotten, forgottenStream;
    {
        const CDiscAccessName name(*reader);
        forgotten = name.Location();
        forgottenStream = name.StreamLocation();
    }
    for (const std::string& location :
         {forgotten, forgottenStream, std::string("zentavo-disc://0"),
          std::string("zentavo-disc://x"), std::string("zentavo-disc-stream://1x")}) {
        SCOPED_TRACE(location);
        EXPECT_TRUE(PlayFails(libvlc_media_new_location(instance.vlc, location.c_str())));
    }
}

}  // namespace
}  // namespace zentavo
