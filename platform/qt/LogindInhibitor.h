// Keeping the computer awake on Linux: a "sleep:idle" inhibitor lock of systemd-logind, held as
// the file descriptor its Inhibit call returns; closing it ends the lock.
#pragma once

#include <memory>
#include <string>

#include "platform/SleepInhibitor.h"

namespace zentavo {

class LogindInhibitor final : public ISleepInhibitor {
  public:
    // busAddress: the D-Bus where logind is asked; empty for the system bus. (Tests give a
    // private bus with a stand-in of their own.) who: the program named in the lock.
    explicit LogindInhibitor(std::string who = "Zentavo", std::string busAddress = "");
    ~LogindInhibitor() override;
    LogindInhibitor(const LogindInhibitor&) = delete;
    LogindInhibitor& operator=(const LogindInhibitor&) = delete;

    bool Hold(const std::string& reason) override;
    void Release() override;

  private:
    struct Held;
    std::string who_;
    std::string busAddress_;
    std::unique_ptr<Held> held_;
};

}  // namespace zentavo
