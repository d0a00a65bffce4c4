// The one resolver of letter paths, over a folder tree held in memory: case at every level,
// "." and "..", separators, missing drives and names, and paths that try to climb out of their
// drive.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DriveNamespace.h"

namespace zentavo {
namespace {

// Folders by native path; a path that is not listed is no folder (a file, or nothing).
class TreeFolders final : public IFolderLister {
  public:
    explicit TreeFolders(std::map<std::string, std::vector<std::string>> tree)
        : tree_(std::move(tree)) {}
    std::shared_ptr<const FolderListing> List(const std::string& nativeFolder) override {
        const auto it = tree_.find(nativeFolder);
        if (it == tree_.end()) return nullptr;
        return std::make_shared<const FolderListing>(SortedListing(it->second));
    }

  private:
    std::map<std::string, std::vector<std::string>> tree_;
};

// C: is /home/ann, D: a virtual drive at /srv/disc, Z: is /. Outside C: lies /home/etc, a
// name that a climb out of C: would find.
const DriveNamespace kDrives("/home/ann", {}, {{'D', "/srv/disc"}});

TreeFolders Tree() {
    return TreeFolders({
        {"/", {"etc", "home", "srv"}},
        {"/etc", {"passwd"}},
        {"/home", {"ann", "etc"}},
        {"/home/etc", {"secret"}},
        {"/home/ann", {"Converted Videos", "notes.txt"}},
        {"/home/ann/Converted Videos", {"Movie.mpg", "axb.mpg"}},
        {"/srv", {"disc"}},
        {"/srv/disc", {"AUDIO_TS", "VIDEO_TS"}},
        {"/srv/disc/VIDEO_TS",
         {"VIDEO_TS.IFO", "VTS_01_0.IFO", "VTS_01_1.VOB", "vts_01_1.vob", "VTS_01_2.VOB"}},
    });
}

constexpr const char* kNothing = nullptr;

TEST(LetterPathResolver, Cases) {
    struct Case {
        const char* path;
        const char* name;     // NameMatch::Name (output files); null: nothing
        const char* pattern;  // NameMatch::Pattern (file searches); null: nothing
    };
    const Case cases[] = {
        // Case is matched at every level, drive letter included.
        {"c:\\CONVERTED VIDEOS\\movie.MPG", "/home/ann/Converted Videos/Movie.mpg",
         "/home/ann/Converted Videos/Movie.mpg"},
        {"D:\\video_ts\\video_ts.ifo", "/srv/disc/VIDEO_TS/VIDEO_TS.IFO",
         "/srv/disc/VIDEO_TS/VIDEO_TS.IFO"},
        // Two stored spellings: an output name takes its exact one, a search the first in
        // lookup order.
        {"D:\\VIDEO_TS\\vts_01_1.vob", "/srv/disc/VIDEO_TS/vts_01_1.vob",
         "/srv/disc/VIDEO_TS/VTS_01_1.VOB"},
        {"D:\\VIDEO_TS\\Vts_01_1.Vob", "/srv/disc/VIDEO_TS/VTS_01_1.VOB",
         "/srv/disc/VIDEO_TS/VTS_01_1.VOB"},
        // Wildcards are a search's; an output name holds them as plain characters.
        {"D:\\VIDEO_TS\\vts_01_*.vob", "/srv/disc/VIDEO_TS/vts_01_*.vob",
         "/srv/disc/VIDEO_TS/VTS_01_1.VOB"},
        {"D:\\*\\VIDEO_TS.IFO", "/srv/disc/*/VIDEO_TS.IFO", "/srv/disc/VIDEO_TS/VIDEO_TS.IFO"},
        {"C:\\Converted Videos\\a?b.mpg", "/home/ann/Converted Videos/a?b.mpg",
         "/home/ann/Converted Videos/axb.mpg"},
        // A name that is not stored: an output keeps it and all below it as written.
        {"C:\\converted videos\\New.mp4", "/home/ann/Converted Videos/New.mp4", kNothing},
        {"C:\\Missing\\Converted Videos\\x", "/home/ann/Missing/Converted Videos/x", kNothing},
        // Below a file there is nothing to search.
        {"C:\\NOTES.TXT\\x", "/home/ann/notes.txt/x", kNothing},
        // "." is dropped, ".." takes back the name before it.
        {"C:\\.\\Converted Videos\\.\\Movie.mpg", "/home/ann/Converted Videos/Movie.mpg",
         "/home/ann/Converted Videos/Movie.mpg"},
        {"C:\\Missing\\..\\converted videos\\movie.mpg", "/home/ann/Converted Videos/Movie.mpg",
         "/home/ann/Converted Videos/Movie.mpg"},
        {"D:\\VIDEO_TS\\*\\..\\..\\audio_ts", "/srv/disc/AUDIO_TS", "/srv/disc/AUDIO_TS"},
        // Separators: either slash, doubled, leading or trailing.
        {"C:\\Converted Videos\\", "/home/ann/Converted Videos", "/home/ann/Converted Videos"},
        {"C:/converted videos//Movie.mpg/", "/home/ann/Converted Videos/Movie.mpg",
         "/home/ann/Converted Videos/Movie.mpg"},
        {"C:Converted Videos", "/home/ann/Converted Videos", "/home/ann/Converted Videos"},
        {"C:", "/home/ann", "/home/ann"},
        {"C:\\", "/home/ann", "/home/ann"},
        {"Z:\\", "/", "/"},
        {"Z:\\ETC\\Passwd", "/etc/passwd", "/etc/passwd"},
        // A climb out of the root stays at the root: C:\..\etc is C:\etc, never /home/etc.
        {"C:\\..", "/home/ann", "/home/ann"},
        {"C:\\..\\etc", "/home/ann/etc", kNothing},
        {"C:\\Converted Videos\\..\\..\\..\\etc\\secret", "/home/ann/etc/secret", kNothing},
        {"c:\\..\\..\\NOTES.txt", "/home/ann/notes.txt", "/home/ann/notes.txt"},
        {"D:\\..\\..\\..\\etc\\passwd", "/srv/disc/etc/passwd", kNothing},
        {"Z:\\..\\..\\etc", "/etc", "/etc"},
        // Not a letter path, or a letter without a drive.
        {"Q:\\x", kNothing, kNothing},
        {"q:", kNothing, kNothing},
        {"relative\\x", kNothing, kNothing},
        {"\\\\server\\share", kNothing, kNothing},
        {"1:\\x", kNothing, kNothing},
        {":", kNothing, kNothing},
        {"", kNothing, kNothing},
    };
    TreeFolders folders = Tree();
    auto expect = [](const char* want) {
        return want ? std::optional<std::string>(want) : std::nullopt;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kDrives.Resolve(c.path, NameMatch::Name, folders), expect(c.name)) << c.path;
        EXPECT_EQ(kDrives.Resolve(c.path, NameMatch::Pattern, folders), expect(c.pattern))
            << c.path;
    }
}

TEST(LetterPathResolver, ANulInANameIsNoLetterPath) {
    // The system calls would stop at the NUL and reach another file than the one named.
    TreeFolders folders = Tree();
    const std::string path("C:\\notes.txt\0..\\x", 17);
    EXPECT_FALSE(kDrives.Resolve(path, NameMatch::Name, folders));
    EXPECT_FALSE(kDrives.Resolve(path, NameMatch::Pattern, folders));
    EXPECT_FALSE(kDrives.ToNative(path));
}

TEST(LetterPathResolver, NoMixOfNamesAndClimbsLeavesTheDrive) {
    // Every path of up to four steps from these pieces, on every drive: what it resolves to is
    // the drive's folder or lies below it.
    const std::vector<std::string> steps = {"..", ".",       "", "etc", "HOME", "Converted Videos",
                                            "*",  "video_ts"};
    TreeFolders folders = Tree();
    for (const char letter : {'C', 'D', 'Z'}) {
        const std::string root = kDrives.DriveOf(letter)->folder;
        const std::string below = root == "/" ? root : root + "/";
        std::vector<std::string> paths = {std::string(1, letter) + ":"};
        for (int depth = 0; depth < 4; ++depth) {
            const std::vector<std::string> shorter = paths;
            for (const std::string& path : shorter)
                for (const std::string& step : steps) paths.push_back(path + "\\" + step);
        }
        for (const std::string& path : paths) {
            for (const NameMatch match : {NameMatch::Name, NameMatch::Pattern}) {
                const std::optional<std::string> native = kDrives.Resolve(path, match, folders);
                if (!native) continue;
                EXPECT_TRUE(*native == root || native->rfind(below, 0) == 0)
                    << path << " -> " << *native;
            }
            const std::optional<std::string> lexical = kDrives.ToNative(path);
            ASSERT_TRUE(lexical) << path;
            EXPECT_TRUE(*lexical == root || lexical->rfind(below, 0) == 0)
                << path << " -> " << *lexical;
        }
    }
}

TEST(LetterPathResolver, JoinNeverDoublesTheRootSlash) {
    EXPECT_EQ(JoinNative("/", "etc"), "/etc");
    EXPECT_EQ(JoinNative("/home/ann", "x"), "/home/ann/x");
    EXPECT_EQ(JoinNative("/home/ann/", "x"), "/home/ann/x");
}

}  // namespace
}  // namespace zentavo
