// The mount table's lines as the kernel writes them, and what changed between two readings.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/MountList.h"
#include "tests/support/CaseNames.h"

namespace zentavo {

// gtest finds PrintTo by argument-dependent lookup, so this one stands outside the unnamed
// namespace, where a lookup for MountEntry would not reach it. A failure then shows {/dev/sr0
// /cdrom udf}.
void PrintTo(const MountEntry& e, std::ostream* os) {
    *os << '{' << e.device << ' ' << e.mountPoint << ' ' << e.type << '}';
}

namespace {

// One table text and the entries it must give, in the order of its lines.
struct ParseCase {
    // Also becomes the test's name through test::CaseName. gtest requires the names within one
    // instantiation to be unique, so two rows must not share a text.
    const char* what;
    // A view is enough because the rows are string literals, which live as long as the program. A
    // row built from a temporary string would dangle.
    std::string_view text;
    std::vector<MountEntry> entries;
};

// Lives beside ParseCase in the unnamed namespace, where lookup for that type searches. It prints
// the label only, which keeps multi-line table texts out of the test listing.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseMountTableTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMountTableTest, Entries) {
    // Vector equality checks count and order as well as content, so a dropped duplicate or a
    // sorted result fails.
    EXPECT_EQ(ParseMountTable(GetParam().text), GetParam().entries);
}

// Escapes are a backslash and three octal digits: \040 is 32, a space. \777 would be 511, more
// than a byte, and it stays as written, as do \000 and the two-digit \04. Decoding is a single
// pass: \134040 becomes a backslash followed by the plain digits 040, and is not decoded again to
// a space. A line needs four to six fields, so three or seven drop it, as does a dump or pass
// value such as x or -1. A bad line never stops the lines after it from being read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseMountTableTest,
    ::testing::Values(
        ParseCase{"empty", "", {}},
        ParseCase{"kernel line",
                  "/dev/sr0 /media/cdrom0 udf ro,nosuid,nodev,relatime,uid=1000 0 0\n",
                  {{"/dev/sr0", "/media/cdrom0", "udf"}}},
        ParseCase{"lines in order with duplicates and no last newline",
                  "/dev/vda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n"
                  "/dev/sr0 /media/a udf ro 0 0\n/dev/sr0 /media/a udf ro 0 0",
                  {{"/dev/vda1", "/", "ext4"},
                   {"proc", "/proc", "proc"},
                   {"/dev/sr0", "/media/a", "udf"},
                   {"/dev/sr0", "/media/a", "udf"}}},
        ParseCase{"space in the mount point",
                  "/dev/sr0 /media/ann/My\\040Movie udf ro 0 0\n",
                  {{"/dev/sr0", "/media/ann/My Movie", "udf"}}},
        ParseCase{"tab newline and backslash",
                  "/dev/sdb1 /mnt/a\\011b\\012c\\134d vfat rw 0 0\n",
                  {{"/dev/sdb1", "/mnt/a\tb\nc\\d", "vfat"}}},
        ParseCase{"escaped device",
                  "//nas/my\\040share /mnt/share cifs rw 0 0\n",
                  {{"//nas/my share", "/mnt/share", "cifs"}}},
        ParseCase{
            "escapes that name no byte stay as written",
            "/dev/x /mnt/a\\777b\\000c\\04 ext4 rw 0 0\n/dev/y /mnt/\\9x\\ ext4 rw 0 0\n",
            {{"/dev/x", "/mnt/a\\777b\\000c\\04", "ext4"}, {"/dev/y", "/mnt/\\9x\\", "ext4"}}},
        ParseCase{"escaped backslash before digits",
                  "/dev/x /mnt/\\134040 ext4 rw 0 0\n",
                  {{"/dev/x", "/mnt/\\040", "ext4"}}},
        ParseCase{"mtab line without dump and pass",
                  "/dev/sr0 /cdrom udf ro\n",
                  {{"/dev/sr0", "/cdrom", "udf"}}},
        ParseCase{"runs of blanks and a carriage return",
                  "  /dev/sr0\t/cdrom   udf ro  0\t0\r\n",
                  {{"/dev/sr0", "/cdrom", "udf"}}},
        ParseCase{"malformed lines skipped",
                  "\n# /dev/sr9 /commented udf ro 0 0\n/dev/sr0 /cdrom udf\n"
                  "/dev/sr1 /a udf ro 0 0 extra\n/dev/sr2 /b udf ro x 0\n/dev/sr3 /c udf ro 0 -1\n"
                  "   \n/dev/sr4 /d udf ro 0 0\n",
                  {{"/dev/sr4", "/d", "udf"}}}),
    [](const auto& row) { return test::CaseName(row.param.what); });

const MountEntry kRoot{"/dev/vda1", "/", "ext4"};
// The next two entries each differ from this one in a single field, so a comparison by mount point
// alone, or by device alone, would miss a change that the rows below expect.
const MountEntry kDisc{"/dev/sr0", "/media/cdrom0", "udf"};
const MountEntry kOtherDisc{"/dev/sr1", "/media/cdrom0", "udf"};      // same point, other drive
const MountEntry kDiscAsIso{"/dev/sr0", "/media/cdrom0", "iso9660"};  // same drive, other type
const MountEntry kStick{"/dev/sdb1", "/media/stick", "vfat"};

// Two readings of the table and the change expected between them. DiffMountsTest and
// DiscChangesTest share it, so the same kind of row can expect different results from the two
// functions.
struct DiffCase {
    const char* what;
    std::vector<MountEntry> before;
    std::vector<MountEntry> after;
    // Listed in the order of the after reading, while removed follows the order of before. Both
    // are compared as vectors, so the order within a row counts.
    std::vector<MountEntry> arrived;
    std::vector<MountEntry> removed;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.what;
}

class DiffMountsTest : public ::testing::TestWithParam<DiffCase> {};

// Passes the older reading first; swapping the arguments would swap arrivals and removals.
TEST_P(DiffMountsTest, ArrivedAndRemoved) {
    const MountChange change = DiffMounts(GetParam().before, GetParam().after);
    EXPECT_EQ(change.arrived, GetParam().arrived);
    EXPECT_EQ(change.removed, GetParam().removed);
}

// Entries are matched by count, not merely by presence. In the last row before holds the disc
// twice and the root once, and after holds the disc once and the stick twice: one disc pairs off,
// so both sticks have arrived, and one disc and the root are removed. A set difference would lose
// the second disc. Moving an entry to another position is no change, and an entry that differs in
// device or type counts as one removal plus one arrival.
INSTANTIATE_TEST_SUITE_P(
    Readings, DiffMountsTest,
    ::testing::Values(
        DiffCase{"nothing changed", {kRoot, kDisc}, {kRoot, kDisc}, {}, {}},
        DiffCase{"only the order changed", {kRoot, kDisc, kStick}, {kStick, kRoot, kDisc}, {}, {}},
        DiffCase{"both empty", {}, {}, {}, {}},
        DiffCase{"first reading", {}, {kRoot, kDisc}, {kRoot, kDisc}, {}},
        DiffCase{"table gone", {kRoot, kDisc}, {}, {}, {kRoot, kDisc}},
        DiffCase{"disc inserted", {kRoot}, {kRoot, kDisc}, {kDisc}, {}},
        DiffCase{"disc taken out", {kRoot, kDisc}, {kRoot}, {}, {kDisc}},
        DiffCase{"other drive on the same point",
                 {kRoot, kDisc},
                 {kRoot, kOtherDisc},
                 {kOtherDisc},
                 {kDisc}},
        DiffCase{
            "same drive remounted as another type", {kDisc}, {kDiscAsIso}, {kDiscAsIso}, {kDisc}},
        DiffCase{"arrivals in the new order", {kRoot}, {kStick, kRoot, kDisc}, {kStick, kDisc}, {}},
        DiffCase{"removals in the old order", {kStick, kRoot, kDisc}, {kRoot}, {}, {kStick, kDisc}},
        DiffCase{"stacked mount undone once", {kRoot, kDisc, kDisc}, {kRoot, kDisc}, {}, {kDisc}},
        DiffCase{"mount stacked once more", {kDisc, kRoot}, {kDisc, kRoot, kDisc}, {kDisc}, {}},
        DiffCase{"swap while another copy stays",
                 {kDisc, kDisc, kRoot},
                 {kDisc, kStick, kStick},
                 {kStick, kStick},
                 {kDisc, kRoot}}),
    [](const auto& row) { return test::CaseName(row.param.what); });

// Two separate grounds make a disc: the device is named like an optical drive, whatever its file
// system, or a device under /dev holds udf or iso9660. So /dev/sr12 with vfat passes by its name
// and /dev/loop3 by its type, while /dev/loop4 with squashfs meets neither.
TEST(IsDiscMount, OpticalDrivesAndTheFileSystemsOfADisc) {
    struct Case {
        MountEntry entry;
        bool disc;
    };
    // The near misses pin the name match: sr needs digits after it, so srx fails, and sdr0 does
    // not count as sr0. The row whose device is just "udf" shows that the type alone is not
    // enough.
    const Case cases[] = {
        {{"/dev/sr0", "/media/ann/FILM", "udf"}, true},
        {{"/dev/sr12", "/media/ann/CD", "vfat"}, true},  // an optical drive whatever it holds
        {{"/dev/scd0", "/cdrom", "auto"}, true},
        {{"/dev/cdrom", "/cdrom", "iso9660"}, true},
        {{"/dev/loop3", "/mnt/image", "udf"}, true},  // a disc image is a disc
        {{"/dev/loop7", "/mnt/image", "iso9660"}, true},
        {{"/dev/sdb1", "/media/stick", "vfat"}, false},
        {{"/dev/sda2", "/home", "ext4"}, false},
        {{"/dev/loop4", "/snap/core22/1380", "squashfs"}, false},
        {{"overlay", "/var/lib/docker/overlay2/x/merged", "overlay"}, false},
        {{"udf", "/mnt/u", "udf"}, false},  // no device at all
        {{"/dev/srx", "/mnt/x", "ext4"}, false},
        {{"/dev/sdr0", "/mnt/x", "ext4"}, false},
        {{"tmpfs", "/run/user/1000", "tmpfs"}, false},
    };
    // Device and type are printed on a mismatch because the rows carry no label of their own.
    for (const Case& c : cases)
        EXPECT_EQ(IsDiscMount(c.entry), c.disc) << c.entry.device << " " << c.entry.type;
}

const MountEntry kDiscBound{"/dev/sr0", "/var/lib/box/cdrom", "udf"};  // the disc bound elsewhere
// A loop device like kImage, but not a disc because of its squashfs type. The two together show
// that loop devices are neither all reported nor all ignored.
const MountEntry kSnap{"/dev/loop4", "/snap/core22/1380", "squashfs"};
const MountEntry kOverlay{"overlay", "/var/lib/docker/overlay2/x/merged", "overlay"};
const MountEntry kImage{"/dev/loop5", "/mnt/image", "udf"};

class DiscChangesTest : public ::testing::TestWithParam<DiffCase> {};

// Takes whole tables, as DiffMounts does, but expects only disc mounts back, and of those only the
// ones that mean a disc came or went.
TEST_P(DiscChangesTest, OnlyADiscPutInOrTakenOut) {
    const MountChange change = DiscChanges(GetParam().before, GetParam().after);
    EXPECT_EQ(change.arrived, GetParam().arrived);
    EXPECT_EQ(change.removed, GetParam().removed);
}

// A further mount of a disc that is already mounted is no arrival: with /dev/sr0 in both readings,
// adding or undoing the bind gives two empty lists. When the disc and its bind first appear in the
// same reading, both are listed, so one disc can yield two arrivals. The same device is not enough
// to stay silent, though: /dev/sr0 going from udf to iso9660 is reported as one disc removed and
// another arrived.
INSTANTIATE_TEST_SUITE_P(
    Readings, DiscChangesTest,
    ::testing::Values(
        DiffCase{"disc inserted", {kRoot}, {kRoot, kDisc}, {kDisc}, {}},
        DiffCase{"disc taken out", {kRoot, kDisc}, {kRoot}, {}, {kDisc}},
        DiffCase{"stick, snap and container", {kRoot}, {kRoot, kStick, kSnap, kOverlay}, {}, {}},
        DiffCase{"they go again", {kRoot, kStick, kSnap, kOverlay}, {kRoot}, {}, {}},
        DiffCase{"the disc bound elsewhere", {kDisc}, {kDisc, kDiscBound}, {}, {}},
        DiffCase{"the bind undone", {kDisc, kDiscBound}, {kDisc}, {}, {}},
        DiffCase{"disc and its bind arrive", {kRoot}, {kDisc, kDiscBound}, {kDisc, kDiscBound}, {}},
        DiffCase{"disc swapped between readings", {kDisc}, {kDiscAsIso}, {kDiscAsIso}, {kDisc}},
        DiffCase{"an image mounted", {kRoot}, {kRoot, kImage}, {kImage}, {}}),
    [](const auto& row) { return test::CaseName(row.param.what); });

}  // namespace
}  // namespace zentavo
