// The "Titles" tree and the "Chapters" list as Qt widgets behind the catalogue's tree and list
// interfaces, with the program's images and colours: purple ground, yellow text.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "platform/CatalogueViews.h"

class QImage;
class QTreeWidget;
class QWidget;

namespace zentavo {

// Colours of the tree, the list and their labels: the movies' band (Palette.band), dark enough
// for yellow text at 4.5:1.
inline constexpr unsigned kViewBackground = 0x823A79;  // RGB(130, 58, 121)
inline constexpr unsigned kViewText = 0xFFCC00;        // RGB(255, 204, 0)
inline constexpr unsigned kLabelText = 0xFFFFFF;
// A selected item: the text on a dark plum band, so the yellow stays yellow and the purple
// ground around it still reads as the same view.
inline constexpr unsigned kHighlight = 0x3E1246;  // RGB(62, 18, 70)
inline constexpr unsigned kHighlightText = 0xFFFFFF;

// The tree: ten 16 x 16 images (4: closed folder of a title set, 5: open folder of a chain,
// 7: camera of an angle; the others ours to draw), lines and buttons, selection always shown.
// Item lookups take constant time: a disc's tree can hold tens of thousands of items.
class QtTreeView final : public ITreeView {
  public:
    explicit QtTreeView(QWidget* parent);
    ~QtTreeView() override;

    void DeleteAllItems() override;
    TreeItem InsertItem(const std::string& text, int image, int selectedImage,
                        TreeItem parent) override;
    void SetItemData(TreeItem item, void* data) override;
    void* GetItemData(TreeItem item) const override;
    std::string GetItemText(TreeItem item) const override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetSelectedItem() const override;
    // A change of selection by the program or by the user's click reaches the handler at once.
    void SelectItem(TreeItem item) override;
    void SetSelectionChangedHandler(std::function<void()> handler) override;

    QTreeWidget* Widget() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The list: one column without header, its rows' state images drawn from six 16 x 16 images
// (0: none, 1: empty box, 2: ticked box, 3: grey tick; 4 and 5 ours), selection always shown.
// A click reaches the handler with the row (-1 below the last) and x in list coordinates.
class QtListView final : public IListView {
  public:
    explicit QtListView(QWidget* parent);
    ~QtListView() override;

    void DeleteAllItems() override;
    int InsertItem(int index, const std::string& text) override;
    void SetItemState(int row, std::uint32_t state, std::uint32_t mask) override;
    std::uint32_t GetItemState(int row, std::uint32_t mask) const override;
    void SetItemData(int row, void* data) override;
    void* GetItemData(int row) const override;
    std::string GetItemText(int row) const override;
    int GetItemCount() const override;
    void AutoSizeColumn(int column) override;

    void SetClickHandler(std::function<void(int row, int x)> handler);
    QTreeWidget* Widget() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The views' images, drawn anew on each call: the tree's by image index, the list's by state
// image; a blank image outside the set.
QImage TreeImage(int index);
QImage ListStateImage(int index);

}  // namespace zentavo
