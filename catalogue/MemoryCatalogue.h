// A disc model with its catalogue and information panel on in-memory views: the main window's
// wiring for tools, benchmarks and tests that run without a window.
#pragma once

#include <string>
#include <utility>

#include "catalogue/Catalogue.h"
#include "catalogue/DiscInfoPanel.h"
#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"

namespace zentavo {

struct MemoryCatalogue {
    MemoryCatalogue(IFileSystem& files, IDrives& drives, IMessageBox& messageBox,
                    std::string appName)
        : disc(files, drives), catalogue(disc, tree, list, panel, messageBox, std::move(appName)) {}

    MemoryTreeView tree;
    MemoryListView list;
    MemoryMovieVariables movie;
    CDiscInfoPanel panel{movie};
    CDvdDisc disc;
    CCatalogue catalogue;
};

}  // namespace zentavo
