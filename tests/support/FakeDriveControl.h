// Drive controls for tests: every request is recorded and answered as scripted; no device is
// ever touched.
#pragma once

#include <vector>

#include "platform/DriveControl.h"

namespace zentavo::test {

class FakeDriveControl final : public IDriveControl {
  public:
    struct Request {
        enum class Kind { Lock, Tray } kind;
        char letter;
        bool flag;  // prevent for a lock, open for a tray

        bool operator==(const Request&) const = default;
    };

    bool LockMedia(char letter, bool prevent) override {
        requests.push_back({Request::Kind::Lock, letter, prevent});
        return lockAnswer;
    }
    int MoveTray(char letter, bool open) override {
        requests.push_back({Request::Kind::Tray, letter, open});
        return trayAnswer;
    }

    std::vector<Request> requests;
    bool lockAnswer = true;
    int trayAnswer = 0;
};

}  // namespace zentavo::test
