// In-memory tree, list and movie variables with exactly the operations of the views.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/CatalogueViews.h"
#include "platform/Movie.h"

namespace zentavo {

// Three plain containers implement the view interfaces, so the catalogue can fill, select and read
// back its contents with nothing drawn. The tree names its items by ids that stay valid until
// DeleteAllItems, while the list names its rows by position, which an insertion above them shifts.
// Both keep the data pointers as handed in and never free them. The movie variables store a set
// twice, in a map of latest values and in a log in call order.
class MemoryTreeView final : public ITreeView {
  public:
    struct Item {
        std::string text;
        int image = 0;
        int selectedImage = 0;
        TreeItem parent = kNoTreeItem;
        void* data = nullptr;
    };

    void DeleteAllItems() override;
    TreeItem InsertItem(const std::string& text, int image, int selectedImage,
                        TreeItem parent) override;
    void SetItemData(TreeItem item, void* data) override;
    void* GetItemData(TreeItem item) const override;
    std::string GetItemText(TreeItem item) const override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetSelectedItem() const override { return selected_; }
    void SelectItem(TreeItem item) override;
    void SetSelectionChangedHandler(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }

    // For tools and tests: items in insertion order and their children.
    const Item* Find(TreeItem item) const;
    std::vector<TreeItem> Children(TreeItem parent) const;
    std::size_t ItemCount() const { return items_.size(); }

  private:
    // Only grows between clears, since Find turns an id into an index. An insertion may reallocate
    // it, so a pointer from Find must not be kept across InsertItem.
    std::vector<std::pair<TreeItem, Item>> items_;
    TreeItem next_ = 1;
    // After ids 1 to 3 and a DeleteAllItems this is 4: the next item gets id 4 at index 0, and the
    // old id 2 lies below it and is not found.
    TreeItem firstId_ = 1;  // id of items_[0]
    TreeItem selected_ = kNoTreeItem;
    std::function<void()> handler_;
};

class MemoryListView final : public IListView {
  public:
    struct Row {
        std::string text;
        std::uint32_t state = 0;
        void* data = nullptr;
    };

    void DeleteAllItems() override { rows_.clear(); }
    int InsertItem(int index, const std::string& text) override;
    // Only the bits in mask change: a row in state 3, given state 0 with mask 2, ends in state 1.
    void SetItemState(int row, std::uint32_t state, std::uint32_t mask) override;
    std::uint32_t GetItemState(int row, std::uint32_t mask) const override;
    void SetItemData(int row, void* data) override;
    void* GetItemData(int row) const override;
    std::string GetItemText(int row) const override;
    int GetItemCount() const override { return static_cast<int>(rows_.size()); }
    void AutoSizeColumn(int) override { ++autoSizeCount_; }

    const std::vector<Row>& Rows() const { return rows_; }
    int AutoSizeCount() const { return autoSizeCount_; }

  private:
    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
    std::vector<Row> rows_;
    int autoSizeCount_ = 0;
};

// Keeps every variable the program set, and the order of the sets for tests that care.
class MemoryMovieVariables final : public IMovieVariables {
  public:
    void SetVariable(const std::string& name, const std::string& value) override;
    std::string GetVariable(const std::string& name) override;

    const std::map<std::string, std::string>& Values() const { return values_; }
    const std::vector<std::pair<std::string, std::string>>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

  private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> history_;
};

}  // namespace zentavo
