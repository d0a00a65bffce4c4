// damaged_vob_seed FOLDER: writes the disc stream fuzz target's seeds of damaged clocks and links
// into FOLDER, in the form the target cuts its input into: navigation times hours late or zero,
// a pack whose clock leaps alone, a title whose clock wraps or lies past 32 bits, and links that
// lead back to a cell's first VOBU.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/VobBuilder.h"

namespace {

using zentavo::test::VobBlock;
namespace test = zentavo::test;

constexpr std::uint64_t kSecond = 90000;
constexpr std::uint64_t kHours3 = 3 * 3600 * kSecond;
constexpr int kVobus = 6;
constexpr std::uint32_t kClip = kVobus * test::kClipBlocks;

void PutBE32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xff));
}

// Two titles of one cell each, the first of title set 1, the second of title set 2, over one
// VOB of two clips.
bool Write(const std::string& file, const std::vector<VobBlock>& blocks) {
    std::vector<char> out;
    out.push_back(1);  // two titles
    const std::uint32_t cells[2][2] = {{0, kClip - 1}, {kClip, 2 * kClip - 1}};
    for (int t = 0; t < 2; ++t) {
        out.push_back(char(t + 1));  // title set
        out.push_back(1);            // PAL
        out.push_back(1);            // one cell
        out.push_back(0);            // the first
        PutBE32(out, cells[t][0]);
        PutBE32(out, cells[t][1]);
        out.push_back(0);
    }
    for (const VobBlock& b : blocks) out.insert(out.end(), b.begin(), b.end());
    std::ofstream stream(file, std::ios::binary);
    stream.write(out.data(), std::streamsize(out.size()));
    return bool(stream);
}

std::vector<VobBlock> Clips(std::uint64_t first, std::uint64_t second) {
    std::vector<VobBlock> blocks = test::Clip(0, kVobus, first);
    const std::vector<VobBlock> more = test::Clip(kClip, kVobus, second);
    blocks.insert(blocks.end(), more.begin(), more.end());
    return blocks;
}

void SetPci(VobBlock& nav, std::uint32_t start, std::uint32_t end) {
    test::PutBE32(nav.data() + 45 + 12, start);
    test::PutBE32(nav.data() + 45 + 16, end);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;

    const std::uint32_t vobu = test::kClipBlocks;
    const std::uint32_t length = 12 * std::uint32_t(test::kPicture);

    std::vector<VobBlock> late = Clips(kSecond, kSecond);
    SetPci(late[2 * vobu], std::uint32_t(kSecond + 2 * length + kHours3),
           std::uint32_t(kSecond + 3 * length + kHours3));
    ok = Write(folder + "/seed-pci-late", late) && ok;

    std::vector<VobBlock> zero = Clips(kSecond, kSecond);
    for (std::size_t b = 0; b < zero.size(); b += vobu) SetPci(zero[b], 0, 0);
    ok = Write(folder + "/seed-pci-zero", zero) && ok;

    std::vector<VobBlock> leap = Clips(kSecond, kSecond);
    VobBlock& pack = leap[2 * vobu + 5];
    const VobBlock moved = test::PackHeader(test::ScrOf(pack) + kHours3, 0);
    std::copy_n(moved.begin() + 4, 6, pack.begin() + 4);
    ok = Write(folder + "/seed-scr-leap", leap) && ok;

    ok = Write(folder + "/seed-wrap", Clips((std::uint64_t(1) << 33) - 2 * kSecond, kSecond)) && ok;
    ok = Write(folder + "/seed-past-32-bits",
               Clips(kSecond, (std::uint64_t(1) << 32) + 5 * kSecond)) &&
         ok;

    // Every next-VOBU link counted back to the cell's first.
    std::vector<VobBlock> back = Clips(kSecond, kSecond);
    for (std::uint32_t v = 0; v < 2 * kVobus; ++v)
        test::PutBE32(back[v * vobu].data() + 1031 + 314, std::uint32_t(0) - (v % kVobus) * vobu);
    ok = Write(folder + "/seed-links-back", back) && ok;
    return ok ? 0 : 1;
}
