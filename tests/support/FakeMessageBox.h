// A message box that records what was shown and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace zentavo::test {

// Show logs the box, then hands out the oldest queued answer, or fallback once the queue is empty,
// so a box without a scripted answer counts as cancelled unless the test changes fallback.
class FakeMessageBox final : public IMessageBox {
  public:
    struct Shown {
        std::string text, caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override {
        // Logged ahead of the early return, so boxes answered by fallback are in shown too.
        shown.push_back({text, caption, buttons, icon});
        if (answers.empty()) return fallback;
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    std::deque<MessageAnswer> answers;
    MessageAnswer fallback = MessageAnswer::Cancel;
    std::vector<Shown> shown;
};

}  // namespace zentavo::test
