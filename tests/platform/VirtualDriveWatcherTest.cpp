// Virtual drives' folders (and a disc image) renamed away, deleted and brought back, noticed by
// the watch itself (no test calls Recheck): the order of the notices, and drives whose folders
// stay untouched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/VirtualDriveWatcher.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

TEST(VirtualDriveWatcher, AFolderThatGoesIsARemovalAndOneThatComesBackAnArrival) {
    static int argc = 1;
    static char name[] = "virtual_drive_watcher_test";
    static char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);

    const test::TempFolder root("zentavo-drives");
    for (const char* folder : {"disc", "other", "shelf/deep"})
        fs::create_directories(root.Path() / folder);
    std::vector<std::string> notices;
    VirtualDriveWatcher watcher(
        {[&](char letter) { notices.push_back(std::string("+") + letter); },
         [&](char letter) { notices.push_back(std::string("-") + letter); }},
        {{'D', (root.Path() / "disc").string()},
         {'E', (root.Path() / "other").string()},
         {'F', (root.Path() / "shelf/deep").string()},
         {'G', (root.Path() / "not-yet").string()},
         {'H', (root.Path() / "film.iso").string()}});
    // The guard is only against a watch that never wakes; its speed is not tested.
    const auto waitFor = [&](std::size_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (notices.size() < count && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return notices.size() >= count;
    };

    fs::rename(root.Path() / "disc", root.Path() / "taken-out");
    ASSERT_TRUE(waitFor(1));
    fs::remove_all(root.Path() / "shelf/deep");
    ASSERT_TRUE(waitFor(2));
    fs::create_directory(root.Path() / "not-yet");
    ASSERT_TRUE(waitFor(3));
    fs::rename(root.Path() / "taken-out", root.Path() / "disc");
    ASSERT_TRUE(waitFor(4));
    std::ofstream(root.Path() / "film.iso") << "image";
    ASSERT_TRUE(waitFor(5));
    fs::remove(root.Path() / "film.iso");
    ASSERT_TRUE(waitFor(6));
    EXPECT_EQ(notices, (std::vector<std::string>{"-D", "-F", "+G", "+D", "+H", "-H"}));

    // Nothing more happened: a look now reports nothing.
    watcher.Recheck();
    EXPECT_EQ(notices.size(), 6u);
}

}  // namespace
}  // namespace zentavo
