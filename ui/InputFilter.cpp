// The input filter of a window that hosts a movie: keeps the right button and the menu key from
// opening menus over the movie, and Esc and Enter from closing the window.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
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
        if (!target->isWidgetType() || !Swallows(static_cast<QWidget*>(target), event))
            return false;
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
                        return InWindow(target);
                    case Qt::Key_Menu:
                        return swallowMenuKey_ && OnMovie(target);
                    default:
                        return false;
                }
            default:
                return false;
        }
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
