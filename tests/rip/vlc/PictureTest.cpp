// The preview's picture: the engine's display output drawn into memory and handed to the window
// thread while the file is written, and the pane that paints it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "rip/ChainText.h"
#include "rip/vlc/PicturePane.h"
#include "rip/vlc/VLCControl.h"
#include "settings/EncodingProfile.h"
#include "tests/rip/vlc/EngineHarness.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only guards against an engine that never shows anything; no test depends on how long it takes.
constexpr auto kGiveUp = 60s;

// Runs the window thread's events until done() holds or the guard runs out.
bool EventsUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Runs the window thread's events for a while, long enough for anything queued to arrive.
void EventsFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
}

// What a sink has been handed.
struct Pictures {
    int count = 0;
    QImage last;
    bool sawLight = false;  // some picture held more than black

    PictureSink Sink() {
        return [this](const QImage& picture) {
            ++count;
            last = picture;
            for (int y = 0; y < picture.height() && !sawLight; y += 4)
                for (int x = 0; x < picture.width() && !sawLight; x += 4)
                    sawLight = qGray(picture.pixel(x, y)) > 64;
        };
    }
};

CEncodingProfile Mpeg2Profile() {
    CEncodingProfile profile;
    profile.video.videoCodec = "mp2v";
    profile.audio.audioCodec = "mpga";
    profile.video.mux = "ps";
    return profile;
}

bool Near(QRgb a, QRgb b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
    return close(qRed(a), qRed(b)) && close(qGreen(a), qGreen(b)) && close(qBlue(a), qBlue(b));
}

TEST(PicturePane, ShowsTheDiscsShapeRatherThanTheFrames) {
    test::EnsureApplication();
    PicturePane pane;
    pane.resize(400, 300);
    QImage frame(360, 240, QImage::Format_RGB32);  // a DVD frame's 3:2 of stored pixels
    frame.fill(Qt::red);
    pane.Show(frame);
    // As stored, 3:2 fills 400 x 267 (bands of 16 rows); as the disc's 16:9, 400 x 225.
    EXPECT_EQ(pane.grab().toImage().pixel(200, 25), qRgb(255, 0, 0));
    pane.SetDisplayAspect(16.0 / 9.0);
    const QImage wide = pane.grab().toImage();
    EXPECT_EQ(wide.pixel(200, 25), qRgb(0, 0, 0));
    EXPECT_EQ(wide.pixel(200, 150), qRgb(255, 0, 0));
    pane.SetDisplayAspect(0);  // back to the frame's own shape
    EXPECT_EQ(pane.grab().toImage().pixel(200, 25), qRgb(255, 0, 0));
}

TEST(PicturePane, PaintsThePictureFittedOnBlackAndBlackWithout) {
    test::EnsureApplication();
    PicturePane pane;
    pane.resize(400, 300);
    QImage picture(160, 90, QImage::Format_RGB32);  // 16:9 in a 4:3 pane: bands above and below
    picture.fill(Qt::red);
    for (int y = 0; y < 90; ++y)
        for (int x = 80; x < 160; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));

    const QImage empty = pane.grab().toImage();
    EXPECT_EQ(empty.pixel(200, 150), qRgb(0, 0, 0));

    pane.Show(picture);
    const QImage shown = pane.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(400, 300));
    EXPECT_EQ(shown.pixel(100, 150), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(300, 150), qRgb(0, 0, 255));
    // 400x225 centred: rows 0-36 and 263-299 are the bands.
    EXPECT_EQ(shown.pixel(200, 20), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(200, 280), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(300, 45), qRgb(0, 0, 255));

    pane.Clear();
    EXPECT_EQ(pane.grab().toImage().pixel(100, 150), qRgb(0, 0, 0));
}

TEST(EnginePicture, DuplicateChainShowsTheDiscWhileWritingItsFileAndNothingAfterTheEnd) {
    const std::string home = test::FreshFolder("picture-disc");
    Pictures pictures;
    std::vector<test::EngineRun> runs;
    runs.push_back({test::EngineOver(home, std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc")});
    CVLCControl& engine = *runs.back().engine;
    engine.SetPictureSink(pictures.Sink());
    engine.addTarget(DiscMrl("D:\\VIDEO_TS"),
                     {ChainText(Mpeg2Profile(), "C:\\shown.mpg", ChainForm::Duplicate)},
                     kAddTargetReplaceAndPlay, kPlaylistEnd);
    test::RunToEnd(runs);

    EXPECT_GT(pictures.count, 0);
    EXPECT_TRUE(pictures.sawLight);
    EXPECT_EQ(pictures.last.size(), QSize(320, 213));  // from 720x480
    const test::Probed probed = test::Probe(home + "/shown.mpg", "stream=codec_type,codec_name");
    EXPECT_TRUE(probed.Stream("video"));
    EXPECT_TRUE(probed.Stream("audio"));

    const int atEnd = pictures.count;
    EventsFor(300ms);
    EXPECT_EQ(pictures.count, atEnd);

    // The engine's last picture, as the preview paints it.
    ASSERT_FALSE(pictures.last.isNull());
    PicturePane pane;
    pane.resize(480, 270);
    pane.Show(pictures.last);
    const QImage grabbed = pane.grab().toImage();
    const QImage& last = pictures.last;
    EXPECT_TRUE(Near(grabbed.pixel(240, 135), last.pixel(last.width() / 2, last.height() / 2)));
    const fs::path shot = fs::path(ZENTAVO_BINARY_DIR) / "engine-test" / "picture.png";
    EXPECT_TRUE(grabbed.save(QString::fromStdString(shot.string())));
}

TEST(EnginePicture, HandsOverOnlyTheNewestPictureAndNothingAfterStopOrDestruction) {
    const std::string home = test::FreshFolder("picture-stop");
    Pictures pictures;
    std::unique_ptr<CVLCControl> engine =
        test::EngineOver(home, std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc");
    engine->SetPictureSink(pictures.Sink());
    const auto start = [&](const char* output) {
        engine->addTarget(DiscMrl("D:\\VIDEO_TS"),
                          {ChainText(Mpeg2Profile(), output, ChainForm::Duplicate)},
                          kAddTargetReplaceAndPlay, kPlaylistEnd);
    };

    start("C:\\stopped.mpg");
    ASSERT_TRUE(EventsUntil([&] { return pictures.count > 0; }));
    // While the window thread is busy the engine goes on showing; it then gets one picture,
    // not each one it missed.
    std::this_thread::sleep_for(300ms);
    int before = pictures.count;
    QCoreApplication::processEvents();
    EXPECT_LE(pictures.count - before, 2);

    // A picture is waiting when the engine is stopped: it is dropped.
    std::this_thread::sleep_for(200ms);
    engine->stop();
    before = pictures.count;
    EventsFor(300ms);
    EXPECT_EQ(pictures.count, before);

    start("C:\\destroyed.mpg");
    ASSERT_TRUE(EventsUntil([&] { return pictures.count > before; }));
    std::this_thread::sleep_for(200ms);
    engine.reset();
    before = pictures.count;
    EventsFor(300ms);
    EXPECT_EQ(pictures.count, before);
}

}  // namespace
}  // namespace zentavo
