// The disc as the user sees it: the load step that fills the "Titles" tree and the "Chapters"
// list or says "Invalid directory !", the user's selection in them, and the chapters'
// three-state boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/DiscInfoPanel.h"
#include "disc/DvdDisc.h"
#include "platform/CatalogueViews.h"
#include "platform/MessageBox.h"
#include "titles/PartChoice.h"

namespace zentavo {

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
    // The catalogue installs itself as the tree's selection-changed handler. appName is the
    // caption of the load's message boxes.
    CCatalogue(CDvdDisc& disc, ITreeView& tree, IListView& list, CDiscInfoPanel& panel,
               IMessageBox& messageBox, std::string appName);
    ~CCatalogue();
    CCatalogue(const CCatalogue&) = delete;
    CCatalogue& operator=(const CCatalogue&) = delete;

    // Finds the disc at place (asking Retry/Cancel unless quiet) and loads its disc folder;
    // false when none qualified, and the previous disc and its place then stay.
    bool LoadDisc(const DiscPlace& place, bool quiet);
    bool LoadDisc(char letter, bool quiet) { return LoadDisc(DiscPlace{letter, ""}, quiet); }
    // The Load command's folder: the disc folder it stands for, else its whole drive (see
    // CDvdDisc::PlaceOfChosen), not quiet.
    bool LoadChosenFolder(const std::string& chosen);
    // Loads the folder into the disc model and shows it: the tree with the largest angle
    // selected, or "Invalid directory !" when no angle holds a sector.
    LoadOutcome LoadFolder(const std::string& path);
    // The disc went away: the model, both views and the panel are emptied.
    void Unload();

    bool FillTitleTree();
    void ReadTreeSelection();
    void FillChapterList();
    // The tree's selection-changed notice; returns the notice's result.
    int OnSelectionChanged();
    // A click on the list at row (-1: none) and x in list coordinates; returns the result.
    int OnChapterClick(int row, int x);

    CDvdDisc& Disc() { return disc_; }
    const CDvdDisc& Disc() const { return disc_; }
    // References into the disc's title model, or null; reset before every load.
    CTitleSet* SelectedTitleSet() const { return selectedTitleSet_; }
    CAngle* SelectedAngle() const { return selectedAngle_; }
    // The selected angle's chain with the chapters ticked in it; none while no angle is
    // selected.
    std::optional<DiscPart> ChosenPart() const;
    // Selects the part's angle again and ticks exactly its chapters, after a load of the same
    // disc: false, and the load's own selection kept, when the model holds no such angle.
    bool ChooseAgain(const DiscPart& part);
    // What Start converts: no part for the whole disc, else the chosen part, or why there is
    // none to convert.
    PartFound StartPart(bool chosenTitle) const;
    // What Start will convert, for the status line: the whole disc, or (chosenTitle) the part
    // chosen in the views and its length; "" while no disc is loaded.
    std::string StartText(bool chosenTitle) const;
    // Hears every change of the selection or the ticks, and every load.
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // Width over height of the disc's picture as the selected title set (else the first)
    // says: 16:9 or 4:3; 0 when it says neither.
    double DisplayAspect() const;

  private:
    void ClearSelection();
    void WriteCheckStates();

    CDvdDisc& disc_;
    ITreeView& tree_;
    IListView& list_;
    CDiscInfoPanel& panel_;
    IMessageBox& messageBox_;
    std::string appName_;
    void Changed() const {
        if (changed_) changed_();
    }

    CTitleSet* selectedTitleSet_ = nullptr;
    CAngle* selectedAngle_ = nullptr;
    // Each angle's tree item, in tree order.
    std::vector<std::pair<const CAngle*, TreeItem>> angleItems_;
    std::function<void()> changed_;
};

// The status line's words.
inline constexpr const char* kStartsWholeDisc = "Start converts the whole disc";
inline constexpr const char* kChooseATitle = "Choose a title in the tree to convert";
inline constexpr const char* kTickAChapter = "Tick the chapters to convert";

}  // namespace zentavo
