// A frameless window is drawn for one size: a movie over all of it and native views laid at
// fixed places. Its window flags offer no maximise, and its minimum and maximum sizes are one,
// so that a window manager neither maximises it nor lets it be resized into an empty area.
#pragma once

#include <QSize>
#include <QWidget>

namespace zentavo {

// The flags of a frameless window of kind type (Qt::Window, Qt::Dialog, Qt::Tool): close and,
// for a main window, minimise; never maximise. A frameless main window that names none of its
// buttons is given all of them on X11, maximise among them; CustomizeWindowHint is left out, as
// with it Qt drops the frameless hint of a window that names a minimise button.
inline Qt::WindowFlags FixedFramelessFlags(Qt::WindowType type) {
    Qt::WindowFlags flags = type | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint;
    if (type == Qt::Window) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

inline void FixWindowSize(QWidget& window, QSize size) {
    window.setFixedSize(size);
}

}  // namespace zentavo
