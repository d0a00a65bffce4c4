// vob_seed OUT VTS_01_1.VOB [VIDEO_FORMAT]: writes the start of a sample disc's VOB in the form
// the stream fuzz target cuts its input into: its first VOBUs (up to 128 blocks, ending where a
// VOBU ends) as three titles: the first and second half, each a cell of title set 1, and all of
// it again from title set 2, so that each title's clock starts again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::size_t kBlock = 2048;
constexpr std::size_t kMostBlocks = 128;

// A navigation pack: a pack header, and the DSI packet's header where it belongs.
bool IsNavPack(const unsigned char* b) {
    static const unsigned char kDsi[] = {0x00, 0x00, 0x01, 0xbf, 0x03, 0xfa, 0x01};
    return b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0xba &&
           std::memcmp(b + 1024, kDsi, sizeof kDsi) == 0;
}

void PutBE32(std::vector<char>& out, std::size_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xff));
}

void PutTitle(std::vector<char>& out, int titleSet, int videoFormat, std::size_t first,
              std::size_t last) {
    out.push_back(char(titleSet));
    out.push_back(char(videoFormat));
    out.push_back(1);  // one cell
    out.push_back(0);  // the first
    PutBE32(out, first);
    PutBE32(out, last);
    out.push_back(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s OUT VTS_01_1.VOB [VIDEO_FORMAT]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<unsigned char> vob{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const int videoFormat = argc == 4 ? std::atoi(argv[3]) : 0;
    // The VOBUs' starts within the blocks kept.
    std::vector<std::size_t> starts;
    const std::size_t blocks = std::min(vob.size() / kBlock, kMostBlocks + 1);
    for (std::size_t b = 0; b < blocks; ++b)
        if (IsNavPack(vob.data() + b * kBlock)) starts.push_back(b);
    if (starts.size() < 3) {
        std::fprintf(stderr, "%s: %s holds too few VOBUs\n", argv[0], argv[2]);
        return 1;
    }
    const std::size_t kept = starts.back();  // the VOBUs before the last start
    const std::size_t half = starts[starts.size() / 2];
    std::vector<char> out;
    out.push_back(2);  // three titles
    PutTitle(out, 1, videoFormat, 0, half - 1);
    PutTitle(out, 1, videoFormat, half, kept - 1);
    PutTitle(out, 2, videoFormat, 0, kept - 1);
    out.insert(out.end(), vob.begin(), vob.begin() + std::ptrdiff_t(kept * kBlock));
    std::ofstream file(argv[1], std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    return file ? 0 : 1;
}
