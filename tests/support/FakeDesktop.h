// The desktop's sleep inhibitor and notification service for tests: they record what was asked
// and never reach the machine's logind or notification daemon.
#pragma once

#include <string>
#include <vector>

#include "platform/DesktopNotifier.h"
#include "platform/SleepInhibitor.h"

namespace zentavo::test {

class FakeSleepInhibitor final : public ISleepInhibitor {
  public:
    bool Hold(const std::string& reason) override {
        calls.push_back("hold " + reason);
        held = holdAnswer;
        return holdAnswer;
    }
    void Release() override {
        calls.push_back("release");
        held = false;
    }
    std::vector<std::string> calls;  // in order
    bool held = false;
    bool holdAnswer = true;
};

class FakeNotifier final : public IDesktopNotifier {
  public:
    bool Notify(const DesktopNotice& notice) override {
        notices.push_back(notice);
        return true;
    }
    std::vector<DesktopNotice> notices;
};

}  // namespace zentavo::test
