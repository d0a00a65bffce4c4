// Power-off on Linux: systemd-logind's Manager on the system bus, asked without interaction.
#pragma once

#include <string>

#include "platform/Power.h"

namespace zentavo {

// Whether an answer of logind's CanPowerOff lets this user power off without being asked:
// only "yes" does ("challenge" would need a password, "no" and "na" never work).
bool PowerOffAllowed(const std::string& canPowerOffAnswer);

// What a D-Bus error name from PowerOff means to the caller.
PowerOffResult PowerOffResultOf(const std::string& errorName);

class LogindPower final : public IPower {
  public:
    bool OpenPowerService() override;
    bool EnablePowerOffPrivilege() override;
    PowerOffResult PowerOff() override;
};

}  // namespace zentavo
