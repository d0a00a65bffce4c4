// Keeping the computer awake while a rip runs: a laptop's idle suspend must not cut a film's
// conversion in the middle.
#pragma once

#include <string>

namespace zentavo {

class ISleepInhibitor {
  public:
    virtual ~ISleepInhibitor() = default;
    // Asks the system not to sleep or suspend when idle until Release; reason is shown to the
    // user where the system lists what keeps it awake. False when the system could not be
    // asked: the rip runs all the same.
    virtual bool Hold(const std::string& reason) = 0;
    // Lets the system sleep again; nothing when nothing is held.
    virtual void Release() = 0;
};

}  // namespace zentavo
