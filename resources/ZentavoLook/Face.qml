// The raised face of a button or tile: purple at rest, yellow where it is the accent (the next
// step), red where it closes; lighter when hovered, darker when pressed, flat when unusable.
import QtQuick
import "." as Look

Rectangle {
    id: face
    property bool active: true
    property bool accent: false
    property bool danger: false
    property bool hovered: false
    property bool down: false

    radius: 6
    border.width: 1
    border.color: !face.active ? Look.Palette.edge
        : face.danger ? Look.Palette.close
        : face.accent ? (face.hovered ? Look.Palette.yellowHigh : Look.Palette.yellowLow)
        : face.hovered ? Look.Palette.edgeHover : Look.Palette.edge
    gradient: Gradient {
        GradientStop {
            position: 0
            color: !face.active ? Look.Palette.tileLow
                : face.danger ? (face.down ? Look.Palette.closeDown : Look.Palette.close)
                : face.accent ? (face.down ? Look.Palette.yellowLow : face.hovered ? Look.Palette.yellowHigh : Look.Palette.yellow)
                : face.down ? Look.Palette.tileDown : face.hovered ? Look.Palette.tileHover : Look.Palette.tile
        }
        GradientStop {
            position: 1
            color: !face.active ? Look.Palette.tileLow
                : face.danger ? (face.down ? Look.Palette.closeDown : Look.Palette.close)
                : face.accent ? (face.down ? Look.Palette.yellowDown : Look.Palette.yellowLow)
                : face.down ? Look.Palette.tileDown : face.hovered ? Look.Palette.tile : Look.Palette.tileLow
        }
    }
}
