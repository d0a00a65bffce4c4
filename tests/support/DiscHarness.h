// A disc model wired to in-memory views, a scripted message box and in-memory files, as the
// main window wires the real ones.
#pragma once

#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "titles/Catalogue.h"

namespace zentavo::test {

struct DiscHarness {
    DiscHarness() { catalogue.Connect(disc); }

    FakeFileSystem files;
    FakeDrives drives;
    FakeMessageBox box;
    MemoryTreeView tree;
    MemoryListView list;
    MemoryMovieVariables movie;
    CDiscInfoPanel panel{movie};
    CCatalogue catalogue{tree, list, panel};
    CDvdDisc disc{files, drives, box, catalogue, "Ripper"};
};

}  // namespace zentavo::test
