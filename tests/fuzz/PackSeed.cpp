// pack_seed OUT VIDEO_TS.IFO VTS_01_0.IFO [VTS_02_0.IFO]: writes the three files in the form
// the disc-load fuzz target cuts its input into, to seed it with a real disc.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool ReadAll(const char* path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s OUT VIDEO_TS.IFO VTS_01_0.IFO [VTS_02_0.IFO]\n", argv[0]);
        return 2;
    }
    std::vector<char> files[3];
    for (int i = 2; i < argc; ++i) {
        if (!ReadAll(argv[i], files[i - 2])) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (files[i].size() > 0xFFFF) {
            std::fprintf(stderr, "%s: %s is longer than 65535 bytes\n", argv[0], argv[2 + i]);
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (int i = 0; i < 2; ++i) {
        out.put(static_cast<char>(files[i].size() >> 8));
        out.put(static_cast<char>(files[i].size() & 0xFF));
    }
    for (const auto& file : files)
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
