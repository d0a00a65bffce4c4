// A disc model with its catalogue and information panel on in-memory views: the main window's
// wiring for tools, benchmarks and tests that run without a window.
#pragma once

#include <string>
#include <utility>

#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"
#include "titles/Catalogue.h"
#include "titles/DiscInfoPanel.h"

namespace zentavo {

struct MemoryCatalogue {
    MemoryCatalogue(IFileSystem& files, IDrives& drives, IMessageBox& messageBox,
                    std::string appName)
        : disc(files, drives, messageBox, catalogue, std::move(appName)) {
        catalogue.Connect(disc);
    }

    MemoryTreeView tree;
    MemoryListView list;
    MemoryMovieVariables movie;
    CDiscInfoPanel panel{movie};
    CCatalogue catalogue{tree, list, panel};
    CDvdDisc disc;
};

}  // namespace zentavo
