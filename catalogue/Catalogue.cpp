// Catalogue logic over any tree and list that offer the native views' operations.
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"

namespace zentavo {

namespace {

// Keeps a disc model, a title tree, a chapter list and an info panel in step. Loading a folder
// rebuilds the tree and selects the largest angle; the tree's selection handler then reads the
// selected item back into two pointers, from which the chapter list and the panel are filled.
// Those pointers and the tree's item data point into the disc model without owning it, so they
// must be dropped before the model is replaced. Ticks live in the pieces of the chapters, and the
// boxes in the list are redrawn from them. The chosen part and the start text are worked out from
// the same state.
constexpr const char* kDiscNotFound =
    "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from load "
    "button.";

}  // namespace

// The box is derived from the pieces each time. Of three pieces, three selected give a tick, one
// or two a grey tick and none an empty box; a chapter without pieces gets no box at all.
CheckState ChapterCheckState(const CChapter& chapter) {
    if (chapter.pieces.empty()) return kNoBox;
    std::size_t selected = 0;
    for (const auto& piece : chapter.pieces)
        if (piece->selected) ++selected;
    if (selected == chapter.pieces.size()) return kTickedBox;
    return selected == 0 ? kEmptyBox : kGreyTick;
}

CCatalogue::CCatalogue(CDvdDisc& disc, ITreeView& tree, IListView& list, CDiscInfoPanel& panel,
                       IMessageBox& messageBox, std::string appName)
    : disc_(disc),
      tree_(tree),
      list_(list),
      panel_(panel),
      messageBox_(messageBox),
      appName_(std::move(appName)) {
    // The handler holds this object's address, so the destructor has to take it out again: the
    // tree is only referenced here and may outlive the catalogue.
    tree_.SetSelectionChangedHandler([this] { OnSelectionChanged(); });
}

CCatalogue::~CCatalogue() {
    tree_.SetSelectionChangedHandler({});
}

// False means that no disc was found, even where the folder was loaded all the same.
bool CCatalogue::LoadChosenFolder(const std::string& chosen) {
    const DiscPlace place = disc_.PlaceOfChosen(chosen);
    // A file picked that holds no disc is loaded as what it was taken for, and found wanting:
    // waiting for a disc to appear in it would be waiting for ever.
    if (!place.folder.empty() && !disc_.FindDisc(place)) {
        LoadFolder(place.folder);
        return false;
    }
    return LoadDisc(place, false);
}

// Looks again for as long as the user answers Retry; quiet gives up after the first look without a
// message. True says that a disc was found and its folder handed to LoadFolder, whose outcome is
// not passed on, so there may still be no usable angle.
bool CCatalogue::LoadDisc(const DiscPlace& place, bool quiet) {
    for (;;) {
        if (disc_.FindDisc(place)) {
            LoadFolder(disc_.GetDiscFolder());
            return true;
        }
        if (quiet) return false;
        if (messageBox_.Show(kDiscNotFound, appName_, MessageButtons::RetryCancel,
                             MessageIcon::Stop) != MessageAnswer::Retry)
            return false;
    }
}

LoadOutcome CCatalogue::LoadFolder(const std::string& path) {
    ClearSelection();  // the model it points into is about to go
    const LoadOutcome outcome = disc_.LoadFolder(path);
    // Where the disc is read from as the machine names it: a copied disc's folder, say.
    panel_.ShowDiscSource(disc_.Label(), disc_.Drives().ShownPath(DiscRoot(disc_.GetDiscFolder())));
    FillTitleTree();  // lists even title sets and chains without a usable angle
    Changed();
    // Without a usable angle the tree may have selected nothing and so run no handler. Calling it
    // here brings the chapter list and the panel up to date before the message box holds things
    // up.
    if (outcome == LoadOutcome::NoUsableAngle) {
        OnSelectionChanged();
        messageBox_.Show("Invalid directory !", appName_, MessageButtons::Ok, MessageIcon::Stop);
    }
    return outcome;
}

// The pointers are dropped before the disc is cleared, because they point into it. Reading the
// selection from the emptied tree afterwards leaves the chapter list empty too.
void CCatalogue::Unload() {
    ClearSelection();
    disc_.Clear();
    tree_.DeleteAllItems();
    list_.DeleteAllItems();
    panel_.ClearDiscInfo();
    ReadTreeSelection();
    FillChapterList();
    Changed();
}

double CCatalogue::DisplayAspect() const {
    const CTitleSet* titleSet = selectedTitleSet_;
    // With no title set selected, the disc's first one stands in. 0.0 means that the shape is not
    // known, so callers must not divide by it unchecked.
    if (!titleSet && !disc_.TitleSets().empty()) titleSet = disc_.TitleSets().front().get();
    if (!titleSet) return 0.0;
    if (titleSet->video.aspectRatio == "16:9") return 16.0 / 9.0;
    if (titleSet->video.aspectRatio == "4:3") return 4.0 / 3.0;
    return 0.0;
}

void CCatalogue::ClearSelection() {
    selectedTitleSet_ = nullptr;
    selectedAngle_ = nullptr;
}

// Builds three levels, title set, chain and angle, and selects the angle with the most sectors.
// For sizes 500, 900 and 900 the second is taken. False means that nothing was selected, either
// for want of angles or because each has zero sectors.
bool CCatalogue::FillTitleTree() {
    ClearSelection();
    tree_.DeleteAllItems();
    angleItems_.clear();

    std::uint32_t best = 0;
    TreeItem bestItem = kNoTreeItem;
    for (const auto& titleSet : disc_.TitleSets()) {
        const TreeItem setItem =
            tree_.InsertItem(titleSet->Label(), kFolderImage, kFolderImage, kNoTreeItem);
        // The item data carries no type, so whoever reads it must cast to what was stored at that
        // level: title set here, chain entry and angle below.
        tree_.SetItemData(setItem, titleSet.get());
        for (const auto& entry : titleSet->video.chainEntries) {
            const TreeItem chainItem =
                tree_.InsertItem(entry->Label(), kOpenFolderImage, kOpenFolderImage, setItem);
            tree_.SetItemData(chainItem, entry.get());
            for (const auto& angle : entry->angles) {
                const TreeItem angleItem =
                    tree_.InsertItem(angle->Label(), kCameraImage, kCameraImage, chainItem);
                tree_.SetItemData(angleItem, angle.get());
                angleItems_.emplace_back(angle.get(), angleItem);
                // Only a strictly larger angle wins, so the first of equals stays.
                if (angle->totalSectors > best) {
                    best = angle->totalSectors;
                    bestItem = angleItem;
                }
            }
        }
    }
    if (bestItem == kNoTreeItem) return false;

    tree_.SelectItem(bestItem);  // runs the selection-changed handling before it returns
    // Set from the item itself, without the label test that the handler relies on. Two steps up
    // from an angle is its title set.
    selectedAngle_ = static_cast<CAngle*>(tree_.GetItemData(bestItem));
    selectedTitleSet_ = static_cast<CTitleSet*>(
        tree_.GetItemData(tree_.GetParentItem(tree_.GetParentItem(bestItem))));
    return true;
}

void CCatalogue::ReadTreeSelection() {
    const TreeItem item = tree_.GetSelectedItem();
    ClearSelection();
    if (item == kNoTreeItem) return;
    // The item's kind is told by its label: "Angle ...", "Program Chain ..." or "Title ...".
    const std::string text = tree_.GetItemText(item);
    // The first letter decides which type the item data is cast to, so a change to the labels must
    // be matched here. A chain yields its title set but no angle; a title set item leaves both
    // pointers null.
    const char kind = text.empty() ? '\0' : text[0];
    if (kind == 'A') {
        selectedAngle_ = static_cast<CAngle*>(tree_.GetItemData(item));
        selectedTitleSet_ = static_cast<CTitleSet*>(
            tree_.GetItemData(tree_.GetParentItem(tree_.GetParentItem(item))));
    } else if (kind == 'P') {
        selectedTitleSet_ = static_cast<CTitleSet*>(tree_.GetItemData(tree_.GetParentItem(item)));
    }
}

void CCatalogue::FillChapterList() {
    list_.DeleteAllItems();
    if (!selectedAngle_) return;
    // Rows are added in chapter order, and OnChapterClick and WriteCheckStates use the row number
    // as the index into chapters. Sorting the list would break both.
    for (const auto& chapter : selectedAngle_->chapters) {
        const int row = list_.InsertItem(65535, chapter->Label());
        list_.SetItemState(row, StateImage(ChapterCheckState(*chapter)), kCheckStateMask);
        list_.SetItemData(row, chapter.get());
    }
    list_.AutoSizeColumn(0);
    if (list_.GetItemCount() > 0) list_.SetItemState(0, kRowSelected, kRowSelected);
}

// The selection must be read first, since the list and the panel are filled from the pointers it
// sets.
int CCatalogue::OnSelectionChanged() {
    ReadTreeSelection();
    FillChapterList();
    panel_.UpdateDiscInfo(selectedTitleSet_, disc_.GetVmgInfo());
    Changed();
    return 0;
}

int CCatalogue::OnChapterClick(int row, int x) {
    if (x < kBoxAreaWidth) {
        const std::uint32_t state = list_.GetItemState(row, 0xFFFFFFFFu);
        if (selectedAngle_ && row >= 0 && row < static_cast<int>(selectedAngle_->chapters.size())) {
            // A chapter shown as ticked has its pieces cleared; one whose state has none of the
            // ticked image's bits has them selected. All its pieces get the same value, so a click
            // on a box ends any partial selection.
            const bool clear = (state & StateImage(kTickedBox)) != 0;
            for (auto& piece : selectedAngle_->chapters[static_cast<std::size_t>(row)]->pieces)
                piece->selected = !clear;
        }
        WriteCheckStates();
        Changed();
    }
    return 1;
}

// Finds the position of the selected angle by comparing addresses, as the angle is not asked for
// its own place. Nothing is returned while only a title set or a chain is selected.
std::optional<DiscPart> CCatalogue::ChosenPart() const {
    if (!selectedAngle_ || !selectedTitleSet_) return std::nullopt;
    const auto& entries = selectedTitleSet_->video.chainEntries;
    for (std::size_t c = 0; c < entries.size(); ++c)
        for (std::size_t a = 0; a < entries[c]->angles.size(); ++a)
            if (entries[c]->angles[a].get() == selectedAngle_)
                return PartOfAngle(*selectedTitleSet_, c, a);
    return std::nullopt;
}

// Restores an earlier choice on the disc now loaded. The part is resolved to an angle of the
// present model, then to its tree item through the pairs kept by FillTitleTree. On false the ticks
// are left as they were.
bool CCatalogue::ChooseAgain(const DiscPart& part) {
    const CAngle* angle = AngleOfPart(disc_.TitleSets(), part);
    if (!angle) return false;
    for (const auto& [itemAngle, item] : angleItems_) {
        if (itemAngle != angle) continue;
        tree_.SelectItem(item);  // fills the chapter list before it returns
        // The ticks below go to selectedAngle_, so the selection must really have moved to the
        // wanted angle first.
        if (selectedAngle_ != angle) return false;
        for (auto& chapter : selectedAngle_->chapters) {
            // Chapters count from 0 in the model and from 1 in the part: index 0 is ticked when
            // the part lists 1. Numbers the angle does not have are passed over.
            const bool ticked = std::find(part.chapters.begin(), part.chapters.end(),
                                          chapter->index + 1) != part.chapters.end();
            for (auto& piece : chapter->pieces) piece->selected = ticked;
        }
        // Selecting the item drew the boxes from the old ticks, so they have to be drawn again.
        WriteCheckStates();
        Changed();
        return true;
    }
    return false;
}

// An empty part with an empty text stands for the whole disc; an empty part with a text says why
// nothing can be started.
PartFound CCatalogue::StartPart(bool chosenTitle) const {
    if (!chosenTitle) return {};
    const std::optional<DiscPart> part = ChosenPart();
    if (!part) return {std::nullopt, kChooseATitle};
    if (part->chapters.empty()) return {std::nullopt, kTickAChapter};
    return {part, ""};
}

// Makes the same tests in the same order as StartPart, so the text shown agrees with what a start
// would do. Keep the two in step.
std::string CCatalogue::StartText(bool chosenTitle) const {
    if (disc_.TitleSets().empty()) return "";
    if (!chosenTitle) return kStartsWholeDisc;
    const std::optional<DiscPart> part = ChosenPart();
    if (!part) return kChooseATitle;
    if (part->chapters.empty()) return kTickAChapter;
    std::string text = Format("Start converts Title %d", static_cast<int>(part->titleSet));
    const auto& entries = selectedTitleSet_->video.chainEntries;
    // Chain and angle are named only where there is a choice. With two chains of one angle each,
    // the text can begin "Start converts Title 1, Program Chain 2" and goes straight on to the
    // chapters.
    if (entries.size() > 1) text += Format(", Program Chain %d", static_cast<int>(part->chain));
    // Chains count from 1 in the part, so chain 2 is entries[1].
    const auto chain = static_cast<std::size_t>(part->chain - 1);
    if (entries[chain]->angles.size() > 1)
        text += Format(", Angle %d", static_cast<int>(part->angle));
    text += part->chapters.size() == 1 ? ", chapter " : ", chapters ";
    return text + ChapterRanges(part->chapters) + " (" +
           ClockText(PartSeconds(*selectedTitleSet_, *part)) + ")";
}

// Redraws each row's box from the pieces, to be called after any change to them. The mask confines
// the change to the check state, leaving the row's selection alone.
void CCatalogue::WriteCheckStates() {
    if (!selectedAngle_) return;
    const auto& chapters = selectedAngle_->chapters;
    for (std::size_t i = 0; i < chapters.size(); ++i)
        list_.SetItemState(static_cast<int>(i), StateImage(ChapterCheckState(*chapters[i])),
                           kCheckStateMask);
}

}  // namespace zentavo
