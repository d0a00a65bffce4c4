// Forced power-off of the computer, in the three steps the after-rip shutdown takes: reach the
// service that powers off, make sure this user may use it, then ask for it.
#pragma once

namespace zentavo {

enum class PowerOffResult {
    Requested,  // the system took the request
    Refused,    // the system refused it for lack of privilege
    Failed,     // the request could not be made or failed otherwise
};

class IPower {
  public:
    virtual ~IPower() = default;
    // Reaches the system's power service (the process token on Windows); false when it cannot
    // be reached. The caller then shows "OpenProcessToken" and goes on.
    virtual bool OpenPowerService() = 0;
    // Makes sure this user may power off without being asked first (the shutdown privilege);
    // false when the system says no or would ask. The caller then shows
    // "AdjustTokenPrivileges" and goes on.
    virtual bool EnablePowerOffPrivilege() = 0;
    // Powers the computer off now, closing running programs without asking them; never asks
    // the user. A refusal can only come when the privilege step did not report it already.
    virtual PowerOffResult PowerOff() = 0;
};

}  // namespace zentavo
