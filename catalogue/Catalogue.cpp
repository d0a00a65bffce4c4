// Catalogue logic over any tree and list that offer the native views' operations.
#include "catalogue/Catalogue.h"

#include <utility>

namespace zentavo {

namespace {

constexpr const char* kDiscNotFound =
    "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from load "
    "button.";

}  // namespace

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
    tree_.SetSelectionChangedHandler([this] { OnSelectionChanged(); });
}

CCatalogue::~CCatalogue() {
    tree_.SetSelectionChangedHandler({});
}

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
    panel_.ShowDiscSource(disc_.Label(), DiscRoot(disc_.GetDiscFolder()));
    FillTitleTree();  // lists even title sets and chains without a usable angle
    if (outcome == LoadOutcome::NoUsableAngle) {
        OnSelectionChanged();
        messageBox_.Show("Invalid directory !", appName_, MessageButtons::Ok, MessageIcon::Stop);
    }
    return outcome;
}

void CCatalogue::Unload() {
    ClearSelection();
    disc_.Clear();
    tree_.DeleteAllItems();
    list_.DeleteAllItems();
    panel_.ClearDiscInfo();
    ReadTreeSelection();
    FillChapterList();
}

double CCatalogue::DisplayAspect() const {
    const CTitleSet* titleSet = selectedTitleSet_;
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

bool CCatalogue::FillTitleTree() {
    ClearSelection();
    tree_.DeleteAllItems();

    std::uint32_t best = 0;
    TreeItem bestItem = kNoTreeItem;
    for (const auto& titleSet : disc_.TitleSets()) {
        const TreeItem setItem =
            tree_.InsertItem(titleSet->Label(), kFolderImage, kFolderImage, kNoTreeItem);
        tree_.SetItemData(setItem, titleSet.get());
        for (const auto& entry : titleSet->video.chainEntries) {
            const TreeItem chainItem =
                tree_.InsertItem(entry->Label(), kOpenFolderImage, kOpenFolderImage, setItem);
            tree_.SetItemData(chainItem, entry.get());
            for (const auto& angle : entry->angles) {
                const TreeItem angleItem =
                    tree_.InsertItem(angle->Label(), kCameraImage, kCameraImage, chainItem);
                tree_.SetItemData(angleItem, angle.get());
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
    for (const auto& chapter : selectedAngle_->chapters) {
        const int row = list_.InsertItem(65535, chapter->Label());
        list_.SetItemState(row, StateImage(ChapterCheckState(*chapter)), kCheckStateMask);
        list_.SetItemData(row, chapter.get());
    }
    list_.AutoSizeColumn(0);
    if (list_.GetItemCount() > 0) list_.SetItemState(0, kRowSelected, kRowSelected);
}

int CCatalogue::OnSelectionChanged() {
    ReadTreeSelection();
    FillChapterList();
    panel_.UpdateDiscInfo(selectedTitleSet_, disc_.GetVmgInfo());
    return 0;
}

int CCatalogue::OnChapterClick(int row, int x) {
    if (x < kBoxAreaWidth) {
        const std::uint32_t state = list_.GetItemState(row, 0xFFFFFFFFu);
        if (selectedAngle_ && row >= 0 && row < static_cast<int>(selectedAngle_->chapters.size())) {
            const bool clear = (state & StateImage(kTickedBox)) != 0;
            for (auto& piece : selectedAngle_->chapters[static_cast<std::size_t>(row)]->pieces)
                piece->selected = !clear;
        }
        WriteCheckStates();
    }
    return 1;
}

void CCatalogue::WriteCheckStates() {
    if (!selectedAngle_) return;
    const auto& chapters = selectedAngle_->chapters;
    for (std::size_t i = 0; i < chapters.size(); ++i)
        list_.SetItemState(static_cast<int>(i), StateImage(ChapterCheckState(*chapters[i])),
                           kCheckStateMask);
}

}  // namespace zentavo
