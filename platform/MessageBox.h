// Modal message boxes with the program's fixed texts.
#pragma once

#include <string>

namespace zentavo {

// The caller picks one button set and one icon for Show, which returns a single answer; the
// answers cover every set, so only those of the chosen set need handling.
enum class MessageButtons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel, CancelTryContinue };
enum class MessageIcon { None, Stop, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Retry, Yes, No, TryAgain, Continue };

class IMessageBox {
  public:
    virtual ~IMessageBox() = default;
    virtual MessageAnswer Show(const std::string& text, const std::string& caption,
                               MessageButtons buttons, MessageIcon icon) = 0;
};

}  // namespace zentavo
