// The "Titles" tree and "Chapters" list: filling them from the title model, following the
// user's selection, and the chapters' three-state boxes.
#pragma once

#include <cstdint>

#include "platform/CatalogueViews.h"
#include "titles/DiscInfoPanel.h"

namespace zentavo {

class CDvdDisc;
class CChapter;

// Tree images.
inline constexpr int kFolderImage = 4;
inline constexpr int kOpenFolderImage = 5;
inline constexpr int kCameraImage = 7;

// State images of a chapter row.
enum CheckState : std::uint32_t { kNoBox = 0, kEmptyBox = 1, kTickedBox = 2, kGreyTick = 3 };
inline constexpr std::uint32_t kCheckStateMask = 0x3000;
// Clicks left of this x coordinate hit the box.
inline constexpr int kBoxAreaWidth = 14;

CheckState ChapterCheckState(const CChapter& chapter);

class CCatalogue {
  public:
    CCatalogue(ITreeView& tree, IListView& list, CDiscInfoPanel& panel)
        : tree_(tree), list_(list), panel_(panel) {}

    bool FillTitleTree(CDvdDisc& disc);
    void ReadTreeSelection(CDvdDisc& disc);
    void FillChapterList(CDvdDisc& disc);
    // The tree's selection-changed notice; returns the notice's result.
    int OnSelectionChanged(CDvdDisc& disc);
    // A click on the list at row (-1: none) and x in list coordinates; returns the result.
    int OnChapterClick(CDvdDisc& disc, int row, int x);

    // Routes the tree's selection-changed notices to this catalogue.
    void Connect(CDvdDisc& disc);

  private:
    void WriteCheckStates(CDvdDisc& disc);

    ITreeView& tree_;
    IListView& list_;
    CDiscInfoPanel& panel_;
};

}  // namespace zentavo
