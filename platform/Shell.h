// The desktop shell: opens a folder or file with its default handler.
#pragma once

#include <string>

namespace zentavo {

// What a person reads when the desktop has no program that opens shownPath (the path as the
// machine names it): a file or folder opened with nothing would otherwise go unanswered.
inline std::string NothingOpensText(const std::string& shownPath) {
    return "No program on this computer opens \"" + shownPath +
           "\". Install xdg-utils (xdg-open) and a program for it, or open it yourself.";
}

class IShell {
  public:
    virtual ~IShell() = default;
    // Runs verb ("open") on a letter path in a normal window; false when nothing was opened.
    virtual bool Execute(const std::string& verb, const std::string& path) = 0;
};

}  // namespace zentavo
