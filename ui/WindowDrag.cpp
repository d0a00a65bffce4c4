// The hand-made move grabs the mouse, so every move and the release reach the window itself.
#include "ui/WindowDrag.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zentavo {

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowDrag::Start() {
    if (window_->windowHandle() && window_->windowHandle()->startSystemMove()) return;
    origin_ = QCursor::pos();
    windowOrigin_ = window_->pos();
    window_->grabMouse();
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && origin_) {
        if (event->type() == QEvent::MouseMove) {
            window_->move(windowOrigin_ + (QCursor::pos() - *origin_));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            origin_.reset();
            window_->releaseMouse();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zentavo
