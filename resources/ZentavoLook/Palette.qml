// The colours of every window: the purple and yellow of the main window's tree and list, and
// darker purples around them. A movie names a colour here rather than writing it out, so the
// windows cannot drift apart. Every text keeps a contrast of 4.5:1 to the ground it is shown on
// (tests/ui/ContrastTest.cpp holds the pairs).
pragma Singleton
import QtQuick

QtObject {
    // Title strips, darkest at the bottom; also the ink on yellow and the windows' edge.
    readonly property color strip: "#2a0f27"
    readonly property color stripTop: "#431a3e"
    // The ground of a window, and of a quiet area on it.
    readonly property color ground: "#3a1736"
    readonly property color groundLow: "#321430"
    // A group of settings.
    readonly property color panel: "#4a1f46"
    // The band under the program's tree and list: their own purple (the views' ground,
    // kViewBackground), its light and shaded edge. Dark enough for yellow text on it.
    readonly property color band: "#823a79"
    readonly property color bandLine: "#a65c9c"
    readonly property color bandShade: "#6a2d62"
    // Buttons and tiles, at rest (top and bottom of their gradient), hovered and pressed.
    readonly property color tile: "#542350"
    readonly property color tileLow: "#461d42"
    readonly property color tileHover: "#6b2f65"
    readonly property color tileDown: "#2f122c"
    readonly property color edge: "#6e3a68"
    readonly property color edgeHover: "#c98fc1"
    // Sunken fields: text fields, drop-downs, the progress bar, a switch that is off, the
    // preview's picture.
    readonly property color well: "#240c22"
    // The accent: a button that is the next step, values, a switch that is on.
    readonly property color yellow: "#ffcc00"
    readonly property color yellowHigh: "#ffdc4d"
    readonly property color yellowLow: "#e0a800"
    readonly property color yellowDown: "#c99400"
    readonly property color flame: "#ff8a3d"
    readonly property color ink: strip
    // The ring round the control that has the keyboard's focus.
    readonly property color focus: yellow
    // Text: headings and values, labels, and what is absent or disabled.
    readonly property color text: "#ffffff"
    readonly property color soft: "#e9cfe5"
    readonly property color dim: "#d0abca"
    // Stop, and the buttons that close a window.
    readonly property color stop: "#ff7a7a"
    readonly property color close: "#d23a58"
    readonly property color closeDown: "#a82a45"
}
