// Catalogue logic over any tree and list that offer the native views' operations.
#include "titles/Catalogue.h"

#include "disc/DvdDisc.h"

namespace zentavo {

// The empty test comes first because a chapter without pieces would otherwise count 0 of 0 and
// show as ticked. With three pieces, 0 selected gives the empty box, 1 or 2 the grey tick, 3 the
// full tick.
CheckState ChapterCheckState(const CChapter& chapter) {
    if (chapter.pieces.empty()) return kNoBox;
    std::size_t selected = 0;
    for (const auto& piece : chapter.pieces) selected += piece->selected ? 1 : 0;
    if (selected == chapter.pieces.size()) return kTickedBox;
    return selected == 0 ? kEmptyBox : kGreyTick;
}

// The handler keeps references to both this catalogue and disc, so both must outlive the tree's
// use of it.
void CCatalogue::Connect(CDvdDisc& disc) {
    tree_.SetSelectionChangedHandler([this, &disc] { OnSelectionChanged(disc); });
}

// Builds three levels, title set, chain and angle, and hangs a plain pointer to the model object
// on each item. The items own nothing, so they are good only while disc keeps those objects. On
// false the tree may still hold items, but none was selected here and both selections stay null.
bool CCatalogue::FillTitleTree(CDvdDisc& disc) {
    disc.selectedTitleSet = nullptr;
    disc.selectedAngle = nullptr;
    tree_.DeleteAllItems();

    std::uint32_t best = 0;
    TreeItem bestItem = kNoTreeItem;
    for (const auto& titleSet : disc.TitleSets()) {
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
    // Set here as well, so the result does not depend on Connect having been called. Two steps up
    // from an angle, past its chain, is the title set.
    disc.selectedAngle = static_cast<CAngle*>(tree_.GetItemData(bestItem));
    disc.selectedTitleSet = static_cast<CTitleSet*>(
        tree_.GetItemData(tree_.GetParentItem(tree_.GetParentItem(bestItem))));
    return true;
}

// Tells the level of an item by the first letter of its label: "Angle" and "Program Chain" are
// handled, and a "Title" item leaves both pointers null. Changing those labels in the model breaks
// this.
void CCatalogue::ReadTreeSelection(CDvdDisc& disc) {
    const TreeItem item = tree_.GetSelectedItem();
    disc.selectedTitleSet = nullptr;
    disc.selectedAngle = nullptr;
    if (item == kNoTreeItem) return;
    const std::string text = tree_.GetItemText(item);
    const char kind = text.empty() ? '\0' : text[0];
    if (kind == 'A') {
        disc.selectedAngle = static_cast<CAngle*>(tree_.GetItemData(item));
        disc.selectedTitleSet = static_cast<CTitleSet*>(
            tree_.GetItemData(tree_.GetParentItem(tree_.GetParentItem(item))));
    } else if (kind == 'P') {
        disc.selectedTitleSet =
            static_cast<CTitleSet*>(tree_.GetItemData(tree_.GetParentItem(item)));
    }
}

void CCatalogue::FillChapterList(CDvdDisc& disc) {
    list_.DeleteAllItems();
    if (!disc.selectedAngle) return;
    for (const auto& chapter : disc.selectedAngle->chapters) {
        // Rows go in chapter order; OnChapterClick and WriteCheckStates rely on row i being
        // chapter i.
        const int row = list_.InsertItem(65535, chapter->Label());
        list_.SetItemState(row, StateImage(ChapterCheckState(*chapter)), kCheckStateMask);
        list_.SetItemData(row, chapter.get());
    }
    list_.AutoSizeColumn(0);
    if (list_.GetItemCount() > 0) list_.SetItemState(0, kRowSelected, kRowSelected);
}

int CCatalogue::OnSelectionChanged(CDvdDisc& disc) {
    // Must run first: FillChapterList lists the angle stored here.
    ReadTreeSelection(disc);
    FillChapterList(disc);
    panel_.UpdateDiscInfo(disc);
    return 0;
}

int CCatalogue::OnChapterClick(CDvdDisc& disc, int row, int x) {
    if (x < kBoxAreaWidth) {
        const std::uint32_t state = list_.GetItemState(row, 0xFFFFFFFFu);
        CAngle* angle = disc.selectedAngle;
        if (angle && row >= 0 && row < static_cast<int>(angle->chapters.size())) {
            // The mask test also matches a grey tick, since 3 contains the bit of 2. A ticked or
            // grey box therefore clears the whole chapter, and an empty one selects all its
            // pieces.
            const bool clear = (state & StateImage(kTickedBox)) != 0;
            for (auto& piece : angle->chapters[static_cast<std::size_t>(row)]->pieces)
                piece->selected = !clear;
        }
        WriteCheckStates(disc);
    }
    return 1;
}

void CCatalogue::WriteCheckStates(CDvdDisc& disc) {
    if (!disc.selectedAngle) return;
    const auto& chapters = disc.selectedAngle->chapters;
    for (std::size_t i = 0; i < chapters.size(); ++i)
        list_.SetItemState(static_cast<int>(i), StateImage(ChapterCheckState(*chapters[i])),
                           kCheckStateMask);
}

}  // namespace zentavo
