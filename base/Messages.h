// The diagnostic lines of one disc load: the reader appends, the title model inserts at the
// front; no window shows them, tools and tests read them. A damaged disc can raise a line for
// every chapter it claims, so the list holds a bounded number of lines and then says, once,
// that it stopped.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace zentavo {

class MessageList {
  public:
    // Far more than any real disc raises: a load of a sound disc raises a handful.
    static constexpr std::size_t kMaxLines = 1000;
    static constexpr const char* kFullText = "Too many messages: the rest are left out";

    void push_back(std::string line) {
        if (Accepts()) lines_.push_back(std::move(line));
    }
    void push_front(std::string line) {
        if (Accepts()) lines_.push_front(std::move(line));
    }
    void clear() { lines_.clear(); }

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& front() const { return lines_.front(); }
    const std::string& back() const { return lines_.back(); }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    std::deque<std::string>::const_iterator begin() const { return lines_.begin(); }
    std::deque<std::string>::const_iterator end() const { return lines_.end(); }

  private:
    // The last place goes to the line that says the list is full.
    bool Accepts() {
        if (lines_.size() + 1 < kMaxLines) return true;
        if (lines_.size() + 1 == kMaxLines) lines_.push_back(kFullText);
        return false;
    }

    std::deque<std::string> lines_;
};

}  // namespace zentavo
