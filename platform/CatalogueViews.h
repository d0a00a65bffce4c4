// The tree and the list the catalogue fills. They offer what a native tree and report list
// offer; the in-memory versions serve tools and tests, the Qt views bind to the same calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zentavo {

using TreeItem = std::uintptr_t;  // 0 is "no item"
inline constexpr TreeItem kNoTreeItem = 0;

class ITreeView {
  public:
    virtual ~ITreeView() = default;
    virtual void DeleteAllItems() = 0;
    // Inserts an item as the last child of parent (kNoTreeItem: the root level).
    virtual TreeItem InsertItem(const std::string& text, int image, int selectedImage,
                                TreeItem parent) = 0;
    virtual void SetItemData(TreeItem item, void* data) = 0;
    virtual void* GetItemData(TreeItem item) const = 0;
    virtual std::string GetItemText(TreeItem item) const = 0;
    virtual TreeItem GetParentItem(TreeItem item) const = 0;
    virtual TreeItem GetSelectedItem() const = 0;
    // Selects an item and makes it visible; a change of selection is reported at once,
    // before this returns, to the handler the owner installed.
    virtual void SelectItem(TreeItem item) = 0;
    virtual void SetSelectionChangedHandler(std::function<void()> handler) = 0;
};

// Row state bits, laid out as a native report list lays them out.
inline constexpr std::uint32_t kRowSelected = 0x0002;
inline constexpr std::uint32_t kStateImageMask = 0xF000;
constexpr std::uint32_t StateImage(std::uint32_t image) {
    return image << 12;
}

class IListView {
  public:
    virtual ~IListView() = default;
    virtual void DeleteAllItems() = 0;
    // Inserts a row at index (clamped to the row count, so 65535 appends); returns its index.
    virtual int InsertItem(int index, const std::string& text) = 0;
    virtual void SetItemState(int row, std::uint32_t state, std::uint32_t mask) = 0;
    virtual std::uint32_t GetItemState(int row, std::uint32_t mask) const = 0;
    virtual void SetItemData(int row, void* data) = 0;
    virtual void* GetItemData(int row) const = 0;
    virtual std::string GetItemText(int row) const = 0;
    virtual int GetItemCount() const = 0;
    virtual void AutoSizeColumn(int column) = 0;
};

}  // namespace zentavo
