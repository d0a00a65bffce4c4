// A power service for tests: records the steps asked for and answers as scripted. It never
// reaches the machine's power-off.
#pragma once

#include <string>
#include <vector>

#include "platform/Power.h"

namespace zentavo::test {

class FakePower final : public IPower {
  public:
    bool OpenPowerService() override {
        steps.push_back("OpenPowerService");
        return serviceAnswer;
    }
    bool EnablePowerOffPrivilege() override {
        steps.push_back("EnablePowerOffPrivilege");
        return privilegeAnswer;
    }
    PowerOffResult PowerOff() override {
        steps.push_back("PowerOff");
        return powerOffAnswer;
    }

    std::vector<std::string> steps;  // in the order they were asked for
    bool serviceAnswer = true;
    bool privilegeAnswer = true;
    PowerOffResult powerOffAnswer = PowerOffResult::Requested;
};

}  // namespace zentavo::test
