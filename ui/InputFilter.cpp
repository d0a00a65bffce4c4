// The input filter of a window that hosts a movie: keeps the right button and the menu key from
// opening menus over the movie, and Esc and Enter from closing the window; and walks Tab and
// Shift+Tab through the movie's controls and the window's own widgets in one order.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWidget>

#include "ui/MovieHost.h"

namespace zentavo {
namespace {

// Watches the whole application rather than each widget, so children the window gains later
// are covered too; it lives as long as the window.
class InputFilter final : public QObject {
  public:
    InputFilter(QWidget* window, QWidget* movie, bool swallowMenuKey)
        : QObject(window), window_(window), movie_(movie), swallowMenuKey_(swallowMenuKey) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* target, QEvent* event) override {
        if (!target->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(target);
        if (event->type() == QEvent::KeyPress &&
            MovesFocus(widget, *static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        if (!Swallows(widget, event)) return false;
        // Accepted, or Qt would offer the event to the parent widgets.
        event->accept();
        return true;
    }

  private:
    bool Swallows(QWidget* target, QEvent* event) const {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
                       OnMovie(target);
            case QEvent::ContextMenu:
                return OnMovie(target) && (static_cast<QContextMenuEvent*>(event)->reason() !=
                                               QContextMenuEvent::Keyboard ||
                                           swallowMenuKey_);
            case QEvent::KeyPress:
                switch (static_cast<QKeyEvent*>(event)->key()) {
                    case Qt::Key_Escape:
                    case Qt::Key_Return:
                    case Qt::Key_Enter:
                        // The movie's controls take them (Enter presses, Esc closes a panel);
                        // what the movie leaves goes on to the window, and stops there.
                        return InWindow(target) && target != movie_;
                    case Qt::Key_Menu:
                        return swallowMenuKey_ && OnMovie(target);
                    default:
                        return false;
                }
            default:
                return false;
        }
    }

    // Tab and Shift+Tab, on the movie or on a widget the movie names as one of its stops
    // (a NativeStop): the next place is the movie's next item that takes Tab, and where that
    // item stands for a widget, the widget. Anything else Tab reaches is Qt's as before.
    bool MovesFocus(QWidget* target, const QKeyEvent& key) const {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool backwards = key.key() == Qt::Key_Backtab ||
                               (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
        if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
        auto* quick = qobject_cast<QQuickWidget*>(movie_.data());
        if (!quick || !quick->rootObject() || !InWindow(target)) return false;
        QQuickItem* from = nullptr;
        if (target == quick) {
            from = quick->quickWindow()->activeFocusItem();
            if (!from) from = quick->rootObject();
        } else {
            from = StopFor(quick->rootObject(), target);
            if (!from) return false;
        }
        // Bounded: a chain whose every item is passed over ends where it began.
        QQuickItem* next = from;
        for (int guard = 0; guard < 1000; ++guard) {
            next = next->nextItemInFocusChain(!backwards);
            if (!next || next == from) break;
            const QString name = next->property("nativeWidget").toString();
            if (name.isEmpty()) {
                quick->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                next->forceActiveFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
            QWidget* widget = window_->findChild<QWidget*>(name);
            if (widget && widget->isVisible() && widget->isEnabled()) {
                // The movie keeps its place at the stop, for the Tab that leaves the widget.
                next->forceActiveFocus(Qt::OtherFocusReason);
                widget->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }

    // The movie's stop for this widget (or the widget that holds it), or null.
    QQuickItem* StopFor(QQuickItem* root, QWidget* target) const {
        for (QWidget* w = target; w && w != window_; w = w->parentWidget()) {
            if (w->objectName().isEmpty()) continue;
            const QString stop = w->objectName() + QStringLiteral("Stop");
            if (auto* item = root->findChild<QQuickItem*>(stop)) return item;
        }
        return nullptr;
    }

    bool OnMovie(QWidget* target) const {
        return movie_ && (target == movie_ || movie_->isAncestorOf(target));
    }
    bool InWindow(QWidget* target) const {
        return window_ && (target == window_ || window_->isAncestorOf(target));
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> movie_;
    bool swallowMenuKey_;
};

}  // namespace

void InstallInputFilter(QWidget* window, QWidget* movie, bool swallowMenuKey) {
    new InputFilter(window, movie, swallowMenuKey);
}

}  // namespace zentavo
