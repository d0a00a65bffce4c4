// The keyboard as a user drives it over a window that hosts a movie: keys go where the focus
// is, and the place the focus is at reads as the movie item's objectName (a control's is its
// command) or the window widget's objectName. For the shell tests of every window.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "tests/support/QtTestApp.h"

namespace zentavo::test {

// The window takes the keyboard, as when the user clicks into it; false when it cannot.
inline bool TakeKeyboard(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return ProcessEventsUntil([window] { return window->isActiveWindow(); },
                              std::chrono::seconds(10));
}

inline QString FocusedPlace(QQuickWidget* movie) {
    QWidget* widget = QApplication::focusWidget();
    if (!widget) return QStringLiteral("(nothing)");
    if (widget != movie) return widget->objectName();
    QQuickItem* item = movie->quickWindow()->activeFocusItem();
    if (!item || item == movie->rootObject()) return QStringLiteral("(movie)");
    return item->objectName();
}

// A key as the keyboard sends it: to the focused widget, or the active window.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    QCoreApplication::processEvents();
}

// The places Tab (or Shift+Tab) reaches, one per press.
inline QStringList TabWalk(QQuickWidget* movie, int presses, bool backwards = false) {
    QStringList places;
    for (int i = 0; i < presses; ++i) {
        PressKey(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        places.append(FocusedPlace(movie));
    }
    return places;
}

// Tab until the focus is at that place; false when a whole round never reaches it.
inline bool TabTo(QQuickWidget* movie, const QString& place) {
    for (int i = 0; i < 40 && FocusedPlace(movie) != place; ++i) PressKey(Qt::Key_Tab);
    return FocusedPlace(movie) == place;
}

// What a screen reader hears of the focused place: its role and name.
struct Spoken {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};
inline Spoken SpokenAtFocus(QQuickWidget* movie) {
    QObject* object = QApplication::focusWidget();
    if (object == movie) object = movie->quickWindow()->activeFocusItem();
    QAccessibleInterface* face = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!face) return {};
    return {face->role(), face->text(QAccessible::Name)};
}

}  // namespace zentavo::test
