// A notice on the desktop, for news that should reach a user who is not looking at the window.
#pragma once

#include <string>

namespace zentavo {

struct DesktopNotice {
    std::string summary;  // one short line: "Ripping Completed"
    std::string body;
    // A letter path the notice offers to open (its action); empty: the notice offers nothing.
    std::string folder;
};

class IDesktopNotifier {
  public:
    virtual ~IDesktopNotifier() = default;
    // Shows the notice; false when the desktop has no notification service.
    virtual bool Notify(const DesktopNotice& notice) = 0;
};

}  // namespace zentavo
