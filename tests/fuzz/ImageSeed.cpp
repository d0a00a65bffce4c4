// image_seed FOLDER: writes the disc image fuzz target's seeds, small UDF images from their
// anchor on: a disc's folders and files, and the same with a folder that holds its parent.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/ImageBuilder.h"

namespace {

void Write(const std::string& path, const std::vector<std::uint8_t>& image) {
    constexpr std::size_t kSkipped = 256 * 2048;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data() + kSkipped),
               static_cast<std::streamsize>(image.size() - kSkipped));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_seed FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    zentavo::test::UdfImageBuilder disc = zentavo::test::SmallDiscImage();
    disc.SetCompact();
    Write(folder + "/seed-disc", disc.Build());

    zentavo::test::UdfImageBuilder looped = zentavo::test::SmallDiscImage();
    looped.SetCompact();
    looped.AddFolder("VIDEO_TS/AGAIN");
    std::vector<std::uint8_t> image = looped.Build();
    const std::size_t at =
        looped.IdentifierAt("VIDEO_TS/AGAIN") + zentavo::test::UdfImageBuilder::kIdentifierBlock;
    const std::uint32_t root = looped.BlockOf("");
    for (std::size_t i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(root >> (8 * i));
    Write(folder + "/seed-loop", image);
    return 0;
}
