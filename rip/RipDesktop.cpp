// The rip's inhibitor and end notice.
#include "rip/RipDesktop.h"

#include <string_view>

#include "rip/ChainText.h"
#include "rip/RipTexts.h"

namespace zentavo {

namespace {

// The folder of a letter path: up to its last separator, "C:\" for a file at a drive's root.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos) return "";
    if (slash == 2 && path.size() > 1 && path[1] == ':') return std::string(path.substr(0, 3));
    return std::string(path.substr(0, slash));
}

}  // namespace

std::optional<DesktopNotice> RipEndNotice(const RipReport& report) {
    switch (report.outcome) {
        case RipOutcome::None:
        case RipOutcome::Cancelled:
            return std::nullopt;
        case RipOutcome::Converted:
            return DesktopNotice{texts::kCompleted, FileName(report.outputFile),
                                 FolderOf(report.outputFile)};
        case RipOutcome::Stopped:
            return DesktopNotice{texts::kStoppedAt, RipEndText(report), ""};
        case RipOutcome::GivenUp:
            return DesktopNotice{texts::kFailed, RipEndText(report), ""};
    }
    return std::nullopt;
}

CRipDesktop::CRipDesktop(IRipObserver& face, ISleepInhibitor& inhibitor, IDesktopNotifier* notifier,
                         std::function<bool()> windowActive)
    : face_(face),
      inhibitor_(inhibitor),
      notifier_(notifier),
      windowActive_(std::move(windowActive)) {}

CRipDesktop::~CRipDesktop() {
    if (holding_) inhibitor_.Release();
}

void CRipDesktop::RipStarted(const RipReport& report) {
    // Taken before the face hears of it: the first question of the rip may already wait long.
    if (!holding_) holding_ = inhibitor_.Hold(kInhibitReason);
    face_.RipStarted(report);
}

void CRipDesktop::ProgressChanged(const RipReport& report) {
    face_.ProgressChanged(report);
}

void CRipDesktop::ProgressCleared(const RipReport& report) {
    face_.ProgressCleared(report);
}

void CRipDesktop::AttemptRepeated(const RipReport& report) {
    face_.AttemptRepeated(report);
}

void CRipDesktop::RipEnded(const RipReport& report) {
    face_.RipEnded(report);
    // The after-rip actions follow; a power-off among them needs no awake computer of ours.
    if (holding_) {
        inhibitor_.Release();
        holding_ = false;
    }
    if (!notifier_ || (windowActive_ && windowActive_())) return;
    if (const std::optional<DesktopNotice> notice = RipEndNotice(report))
        notifier_->Notify(*notice);
}

}  // namespace zentavo
