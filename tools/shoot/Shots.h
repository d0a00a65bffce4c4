// What the window shooters share: letting a window settle, saving its picture, and walking it
// with the keyboard so that a picture shows where the focus is.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QString>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace zentavo::shots {

// Runs the event loop for ms milliseconds, so that movies load and timers fire.
inline void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

inline bool Save(QWidget& window, const QString& path) {
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.toLocal8Bit().constData());
    return saved;
}

// A key as the keyboard sends it: to the focused widget, or else the active window.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    Settle(30);
}

inline void TakeKeyboard(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    Settle(100);
}

// The objectName of the movie item or window widget that has the focus.
inline QString Focused(QQuickWidget* movie) {
    QWidget* widget = QApplication::focusWidget();
    if (!widget) return {};
    if (widget != movie) return widget->objectName();
    QQuickItem* item = movie->quickWindow()->activeFocusItem();
    return item ? item->objectName() : QString();
}

// Tab until the named place has the focus; false when a whole round never reaches it.
inline bool TabTo(QQuickWidget* movie, const QString& place) {
    for (int i = 0; i < 40 && Focused(movie) != place; ++i) Press(Qt::Key_Tab);
    const bool reached = Focused(movie) == place;
    if (!reached) std::fprintf(stderr, "Tab never reached %s\n", place.toLocal8Bit().constData());
    return reached;
}

}  // namespace zentavo::shots
