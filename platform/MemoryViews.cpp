// In-memory views: the catalogue's tree and list without a window.
#include "platform/MemoryViews.h"

#include <algorithm>

namespace zentavo {

void MemoryTreeView::DeleteAllItems() {
    // Like the native tree, deleting everything drops the selection without a notice;
    // callers re-read the selection themselves.
    items_.clear();
    firstId_ = next_;
    selected_ = kNoTreeItem;
}

TreeItem MemoryTreeView::InsertItem(const std::string& text, int image, int selectedImage,
                                    TreeItem parent) {
    if (parent != kNoTreeItem && !Find(parent)) return kNoTreeItem;
    const TreeItem id = next_++;
    items_.push_back({id, Item{text, image, selectedImage, parent, nullptr}});
    return id;
}

const MemoryTreeView::Item* MemoryTreeView::Find(TreeItem item) const {
    // Ids are handed out one after the other and never reused, so the items since the last
    // DeleteAllItems hold the ids from firstId_ on, in order: a lookup is an index, not a
    // search (a disc's tree can hold tens of thousands of items).
    if (item < firstId_ || item - firstId_ >= items_.size()) return nullptr;
    return &items_[item - firstId_].second;
}

void MemoryTreeView::SetItemData(TreeItem item, void* data) {
    if (auto* found = const_cast<Item*>(Find(item))) found->data = data;
}

void* MemoryTreeView::GetItemData(TreeItem item) const {
    const Item* found = Find(item);
    return found ? found->data : nullptr;
}

std::string MemoryTreeView::GetItemText(TreeItem item) const {
    const Item* found = Find(item);
    return found ? found->text : std::string();
}

TreeItem MemoryTreeView::GetParentItem(TreeItem item) const {
    const Item* found = Find(item);
    return found ? found->parent : kNoTreeItem;
}

void MemoryTreeView::SelectItem(TreeItem item) {
    if (item != kNoTreeItem && !Find(item)) return;
    if (item == selected_) return;
    selected_ = item;
    if (handler_) handler_();
}

std::vector<TreeItem> MemoryTreeView::Children(TreeItem parent) const {
    std::vector<TreeItem> out;
    for (const auto& [id, item] : items_)
        if (item.parent == parent) out.push_back(id);
    return out;
}

int MemoryListView::InsertItem(int index, const std::string& text) {
    const int at = std::clamp(index, 0, GetItemCount());
    rows_.insert(rows_.begin() + at, Row{text, 0, nullptr});
    return at;
}

void MemoryListView::SetItemState(int row, std::uint32_t state, std::uint32_t mask) {
    if (!Valid(row)) return;
    Row& r = rows_[static_cast<std::size_t>(row)];
    r.state = (r.state & ~mask) | (state & mask);
}

std::uint32_t MemoryListView::GetItemState(int row, std::uint32_t mask) const {
    return Valid(row) ? rows_[static_cast<std::size_t>(row)].state & mask : 0;
}

void MemoryListView::SetItemData(int row, void* data) {
    if (Valid(row)) rows_[static_cast<std::size_t>(row)].data = data;
}

void* MemoryListView::GetItemData(int row) const {
    return Valid(row) ? rows_[static_cast<std::size_t>(row)].data : nullptr;
}

std::string MemoryListView::GetItemText(int row) const {
    return Valid(row) ? rows_[static_cast<std::size_t>(row)].text : std::string();
}

void MemoryMovieVariables::SetVariable(const std::string& name, const std::string& value) {
    values_[name] = value;
    history_.emplace_back(name, value);
}

std::string MemoryMovieVariables::GetVariable(const std::string& name) {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace zentavo
