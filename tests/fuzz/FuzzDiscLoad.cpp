// Fuzz target: a whole disc load and its catalogue, from a video manager file and one or two
// title-set files made of the input, over in-memory files. Clicking every chapter box checks
// that what was built stays inside the model.
#include <cstddef>
#include <cstdint>

#include "catalogue/MemoryCatalogue.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/FakeFileSystem.h"

namespace {

class NoAnswers final : public zentavo::IMessageBox {
  public:
    zentavo::MessageAnswer Show(const std::string&, const std::string&, zentavo::MessageButtons,
                                zentavo::MessageIcon) override {
        return zentavo::MessageAnswer::Cancel;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentavo;
    const fuzz::DiscFiles parts = fuzz::SplitDiscFiles(data, size);
    test::FakeFileSystem files;
    test::FakeDrives drives;
    drives.Add('D', "UDF", "FUZZ");
    files.AddFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", parts.vmg);
    files.AddFile("D:\\VIDEO_TS\\VTS_01_0.IFO", parts.vts1);
    files.AddFile("D:\\VIDEO_TS\\VTS_01_1.VOB", std::uint64_t{1} << 20);
    if (!parts.vts2.empty()) {
        files.AddFile("D:\\VIDEO_TS\\VTS_02_0.IFO", parts.vts2);
        files.AddFile("D:\\VIDEO_TS\\VTS_02_1.VOB", std::uint64_t{1} << 20);
    }
    NoAnswers box;
    MemoryCatalogue shown(files, drives, box, "Ripper");
    shown.catalogue.LoadDisc(0, true);
    for (int row = -1; row <= shown.list.GetItemCount(); ++row) {
        shown.catalogue.OnChapterClick(row, 1);
        shown.catalogue.OnChapterClick(row, 1);
    }
    return 0;
}
