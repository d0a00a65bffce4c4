// A disc model wired to in-memory views, a scripted message box and in-memory files, as the
// main window wires the real ones.
#pragma once

#include <string>

#include "catalogue/MemoryCatalogue.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo::test {

// The fakes come first, so that they exist before the catalogue is given them.
struct DiscServices {
    FakeFileSystem files;
    FakeDrives drives;
    FakeMessageBox box;
};

struct DiscHarness : DiscServices, MemoryCatalogue {
    DiscHarness() : MemoryCatalogue(files, drives, box, "Ripper") {}

    // A small but complete disc on a drive: one title set of one chain of two cells.
    void PutDisc(char letter, const std::string& fileSystem = "UDF") {
        drives.Add(letter, fileSystem);
        PutDiscFiles(std::string(1, letter) + ":\\VIDEO_TS");
    }
    // The same disc's files in a folder of any drive, as a copy of it on a hard disk.
    void PutDiscFiles(const std::string& videoTsFolder) {
        const std::string folder = videoTsFolder + "\\";
        files.AddFile(folder + "VIDEO_TS.IFO", VmgIfo(0xFE, 1, 1));
        VtsIfo ifo;
        AddPlainChain(ifo, {1}, 2);
        files.AddFile(folder + "VTS_01_0.IFO", ifo.Build());
        files.AddFile(folder + "VTS_01_1.VOB", std::uint64_t{4096});
    }
};

}  // namespace zentavo::test
