// Drive letters over the Linux file tree, from lists of mounted volumes.
#include <gtest/gtest.h>

#include "platform/DriveNamespace.h"

namespace zentavo {
namespace {

// Mount table shared by the tests below, which check how a DriveNamespace assigns letters and
// translates paths in both directions. The order is deliberate: /media/zz stands before /media/aa,
// so letters that follow the list instead of the sorted mount points make the tests fail. The
// iso9660 mount must never receive a letter, because only UDF mounts do.
const std::vector<MountedVolume> kMounts = {
    {"/", "/dev/vda1", "ext4", ""},
    {"/home", "/dev/vda2", "xfs", "homes"},
    {"/media/zz", "/dev/sr1", "udf", "SECOND_DISC"},
    {"/media/aa", "/dev/sr0", "udf", "MY_MOVIE"},
    {"/mnt/iso", "/dev/loop0", "iso9660", "CDROM"},
};

TEST(DriveNamespace, LettersGoToHomeVirtualDrivesUdfMountsAndRoot) {
    const DriveNamespace ns("/home/ann", kMounts, ParseVirtualDrives("E=/srv/discs/film/;G=/x"));
    // C, D (first UDF mount by mount point), E and G (virtual), F (second UDF), Z.
    const std::uint32_t expected =
        (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 25);
    DriveNamespace copy = ns;
    // Bit n stands for the letter n places after A, so C is bit 2 and Z is bit 25.
    EXPECT_EQ(copy.GetLogicalDrives(), expected);
    EXPECT_EQ(ns.DriveOf('D')->folder, "/media/aa");
    EXPECT_EQ(ns.DriveOf('d')->device, "/dev/sr0");
    EXPECT_EQ(ns.DriveOf('F')->folder, "/media/zz");
    EXPECT_EQ(ns.DriveOf('E')->folder, "/srv/discs/film");
    EXPECT_EQ(ns.DriveOf('H'), nullptr);

    struct Case {
        const char* root;
        const char* fileSystem;
        const char* label;
    };
    // The home folder is not itself a mount point, so C: reports the volume that contains it,
    // /home, and not the root's ext4. The virtual drive E: reports UDF whatever holds its folder,
    // with the folder's last component as its label.
    const Case cases[] = {{"C:", "XFS", "homes"},
                          {"D:", "UDF", "MY_MOVIE"},
                          {"E:\\", "UDF", "film"},
                          {"F:", "UDF", "SECOND_DISC"},
                          {"Z:", "EXT4", ""}};
    for (const Case& c : cases) {
        const auto info = copy.GetVolumeInformation(c.root);
        // Stops the test here, because the next lines dereference the result.
        ASSERT_TRUE(info) << c.root;
        EXPECT_EQ(info->fileSystemName, c.fileSystem) << c.root;
        EXPECT_EQ(info->label, c.label) << c.root;
    }
    EXPECT_FALSE(copy.GetVolumeInformation("H:"));
    // Only a drive's root is accepted, so a path below it fails even though D: exists.
    EXPECT_FALSE(copy.GetVolumeInformation("D:\\VIDEO_TS"));
}

TEST(DriveNamespace, PathsBetweenLettersAndNativeFolders) {
    const DriveNamespace ns("/home/ann", kMounts, ParseVirtualDrives("E=/srv/film"));
    EXPECT_EQ(ns.ToNative("D:\\VIDEO_TS\\VTS_01_0.IFO"), "/media/aa/VIDEO_TS/VTS_01_0.IFO");
    EXPECT_EQ(ns.ToNative("C:\\Converted Videos\\"), "/home/ann/Converted Videos");
    EXPECT_EQ(ns.ToNative("e:"), "/srv/film");
    EXPECT_EQ(ns.ToNative("Z:\\etc\\hostname"), "/etc/hostname");
    EXPECT_EQ(ns.ToNative("Q:\\x"), std::nullopt);
    EXPECT_EQ(ns.ToNative("relative\\path"), std::nullopt);

    EXPECT_EQ(ns.ToLetter("/home/ann/Converted Videos/a.mpg"), "C:\\Converted Videos\\a.mpg");
    EXPECT_EQ(ns.ToLetter("/srv/film/VIDEO_TS"), "E:\\VIDEO_TS");
    // A drive's folder matches by whole path components: /srv/filmography merely starts with the
    // same characters as /srv/film, so it falls through to Z:, whose root contains every absolute
    // path.
    EXPECT_EQ(ns.ToLetter("/srv/filmography"), "Z:\\srv\\filmography");
    EXPECT_EQ(ns.ToLetter("/"), "Z:\\");
}

TEST(DriveNamespace, APathIsShownAsTheMachineNamesIt) {
    const DriveNamespace ns("/home/ann", kMounts, ParseVirtualDrives("E=/srv/film"));
    struct Case {
        const char* letterPath;
        const char* shown;
    };
    const Case cases[] = {
        {"C:\\Converted Videos", "~/Converted Videos"},
        {"C:\\Converted Videos\\MOVIE.mpg", "~/Converted Videos/MOVIE.mpg"},
        {"C:\\", "~"},
        {"Z:\\tmp\\rips", "/tmp/rips"},
        {"Z:\\home\\annabel\\x", "/home/annabel/x"},  // another folder that starts alike
        {"E:\\VIDEO_TS", "/srv/film/VIDEO_TS"},
        {"D:\\", "/media/aa"},
        {"Q:\\nowhere", "Q:\\nowhere"},  // no such drive: as written
        {"not a letter path", "not a letter path"},
    };
    for (const Case& c : cases) EXPECT_EQ(ns.ShownPath(c.letterPath), c.shown) << c.letterPath;

    // The rest of the path is kept as given, so the trailing slash survives here.
    EXPECT_EQ(ShownNativePath("/home/ann/", "/home/ann/"), "~/");  // a home given with its slash
    EXPECT_EQ(ShownNativePath("/home/ann/a", "/home/ann/"), "~/a");
    EXPECT_EQ(ShownNativePath("/etc", "/"), "/etc");  // a home at the root shortens nothing
}

TEST(DriveNamespace, VirtualDriveSettings) {
    // Lower-case d becomes D, and the later D=/again loses to it. The relative and empty folders,
    // the empty entry, and C and Z, which belong to home and root, are all dropped, leaving D and
    // G.
    const auto drives = ParseVirtualDrives("d=/a;E=relative;F=;C=/home;Z=/z;D=/again;;G=/g/");
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, 'D');
    EXPECT_EQ(drives[0].folder, "/a");
    EXPECT_EQ(drives[1].letter, 'G');
    EXPECT_EQ(drives[1].folder, "/g");
    EXPECT_TRUE(ParseVirtualDrives("").empty());
}

TEST(DriveNamespace, UdfMountsSkipLettersTakenByVirtualDrives) {
    const DriveNamespace ns("/home/ann", kMounts, ParseVirtualDrives("D=/v"));
    EXPECT_EQ(ns.DriveOf('D')->folder, "/v");
    // The first UDF mount moves on to E and pushes the second to F, so neither is lost.
    EXPECT_EQ(ns.DriveOf('E')->folder, "/media/aa");
    EXPECT_EQ(ns.DriveOf('F')->folder, "/media/zz");
}

TEST(DriveNamespace, ADiscBoundToASecondPointKeepsOneLetter) {
    std::vector<MountedVolume> mounts = kMounts;
    mounts.push_back({"/media/ab-bound", "/dev/sr0", "udf", "MY_MOVIE"});
    mounts.push_back(
        {"/media/a", "/dev/sr0", "udf", "MY_MOVIE"});  // sorts first: it has the letter
    // Sorted, the points are /media/a, /media/aa, /media/ab-bound and /media/zz. The first three
    // share /dev/sr0, so the repeats are skipped without using up a letter and the second disc
    // gets E.
    const DriveNamespace ns("/home/ann", mounts, {});
    EXPECT_EQ(ns.DriveOf('D')->folder, "/media/a");
    EXPECT_EQ(ns.DriveOf('E')->folder, "/media/zz");
    EXPECT_EQ(ns.DriveOf('F'), nullptr);
}

}  // namespace
}  // namespace zentavo
