// What a rip asks of the desktop around it, beside its own face: the computer stays awake from
// the rip's start to its end, and a rip that ends while nobody looks at the window says so in a
// desktop notice. It passes every report on to the face it stands before.
#pragma once

#include <functional>
#include <optional>

#include "platform/DesktopNotifier.h"
#include "platform/SleepInhibitor.h"
#include "rip/RipReport.h"

namespace zentavo {

// What the system lists as the reason the computer stays awake.
inline constexpr const char* kInhibitReason =
    "A DVD is being converted into a video file; sleeping would cut the conversion short";

// The notice for a rip that ended as report says: the file's name and its folder for one that
// converted, the end line for one stopped or given up; nothing for a cancelled rip (the user
// just answered a dialog) or when nothing ran.
std::optional<DesktopNotice> RipEndNotice(const RipReport& report);

class CRipDesktop final : public IRipObserver {
  public:
    // notifier: null where no notice is wanted (a terminal). windowActive: whether the user
    // looks at the window now; null stands for never.
    CRipDesktop(IRipObserver& face, ISleepInhibitor& inhibitor, IDesktopNotifier* notifier,
                std::function<bool()> windowActive);
    ~CRipDesktop() override;
    CRipDesktop(const CRipDesktop&) = delete;
    CRipDesktop& operator=(const CRipDesktop&) = delete;

    void RipStarted(const RipReport& report) override;
    void ProgressChanged(const RipReport& report) override;
    void ProgressCleared(const RipReport& report) override;
    void AttemptRepeated(const RipReport& report) override;
    void RipEnded(const RipReport& report) override;

  private:
    IRipObserver& face_;
    ISleepInhibitor& inhibitor_;
    IDesktopNotifier* notifier_;
    std::function<bool()> windowActive_;
    bool holding_ = false;
};

}  // namespace zentavo
