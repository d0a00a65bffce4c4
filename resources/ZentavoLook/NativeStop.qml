// A place in the movie's Tab order that belongs to one of the window's own widgets (the title
// tree, the chapter list), named by that widget's objectName. It draws nothing: when Tab reaches
// it the host hands the focus to the widget, and Tab from the widget goes on from here.
import QtQuick

Item {
    property string nativeWidget

    objectName: nativeWidget + "Stop"
    activeFocusOnTab: true
    // A screen reader meets the widget itself, never this place.
    Accessible.ignored: true
}
