// The switch of an option: a track, yellow when on, with its knob at the end it points to. The
// knob keeps a 3 px margin, so the switch draws at any size its owner gives it.
import QtQuick
import "." as Look

Rectangle {
    id: track
    property bool on: false
    readonly property int margin: 3

    width: 34
    height: 18
    radius: height / 2
    color: on ? Look.Palette.yellow : Look.Palette.well
    border.width: 1
    border.color: on ? Look.Palette.yellowLow : Look.Palette.edgeHover
    Behavior on color { ColorAnimation { duration: 120 } }
    Rectangle {
        width: track.height - 2 * track.margin
        height: width
        radius: width / 2
        y: track.margin
        x: track.on ? track.width - width - track.margin : track.margin
        color: track.on ? Look.Palette.ink : Look.Palette.soft
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
