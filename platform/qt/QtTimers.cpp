// Window timers on QTimer.
#include "platform/qt/QtTimers.h"

#include <QTimer>

namespace zentavo {

// Keeps one repeating QTimer per nonzero id, made at the first SetTimer and reused after
// KillTimer, which only stops it.
QtTimers::QtTimers(std::function<void(std::uint32_t)> onTimer) : onTimer_(std::move(onTimer)) {}

QtTimers::~QtTimers() = default;

std::uint32_t QtTimers::SetTimer(std::uint32_t id, std::uint32_t periodMs) {
    if (id == 0) return 0;  // 0 means "no timer" to every caller
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // Connected only on creation; connecting at each SetTimer would deliver every tick several
        // times.
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (onTimer_) onTimer_(id);
        });
    }
    // Restarts a running timer with the new period.
    timer->start(static_cast<int>(periodMs));
    return id;
}

void QtTimers::KillTimer(std::uint32_t id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

}  // namespace zentavo
