// Fuzz target: a disc image's file system. The input is the image from its anchor (sector 256)
// on; every entry the reader keeps is looked up by name and read to its end through the image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "discimage/DiscImage.h"
#include "tests/support/ImageBuilder.h"

namespace {

constexpr std::size_t kSkipped = 256 * 2048;  // the empty sectors before the anchor

void ReadAll(const zentavo::CDiscImage& image, const std::vector<std::uint8_t>& bytes,
             std::size_t entry, std::vector<std::string>& names) {
    const zentavo::ImageEntry& here = image.Entries()[entry];
    if (!image.FindFirst(names)) __builtin_trap();  // what was kept is found
    if (!here.isFolder) {
        auto file = image.OpenRead(names, std::make_unique<zentavo::test::HeldFile>(bytes));
        if (!file) __builtin_trap();
        std::vector<std::uint8_t> buffer(4096);
        std::uint64_t total = 0;
        while (const std::size_t got = file->Read(buffer.data(), buffer.size())) total += got;
        if (total > here.size) __builtin_trap();
        return;
    }
    for (const std::size_t child : here.children) {
        names.push_back(image.Entries()[child].name);
        ReadAll(image, bytes, child, names);
        names.pop_back();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(kSkipped, 0);
    bytes.insert(bytes.end(), data, data + size);
    zentavo::test::HeldFile file(bytes);
    const std::unique_ptr<zentavo::CDiscImage> image = zentavo::CDiscImage::Read(file);
    if (!image) return 0;
    image->FindFirst({"VIDEO_TS", "*.IFO"});
    std::vector<std::string> names;
    ReadAll(*image, bytes, 0, names);
    return 0;
}
