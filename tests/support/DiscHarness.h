// A disc model wired to in-memory views, a scripted message box and in-memory files, as the
// main window wires the real ones.
#pragma once

#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "titles/MemoryCatalogue.h"

namespace zentavo::test {

// The fakes come first, so that they exist before the catalogue is given them.
struct DiscServices {
    FakeFileSystem files;
    FakeDrives drives;
    FakeMessageBox box;
};

struct DiscHarness : DiscServices, MemoryCatalogue {
    DiscHarness() : MemoryCatalogue(files, drives, box, "Ripper") {}
};

}  // namespace zentavo::test
