// A command tile: a glyph over its label, and under it an optional line of detail. Its
// objectName is its command, which a click, Enter or Space raises before it signals activated.
import QtQuick
import "." as Look

Look.Control {
    id: tile
    property string detail
    property string glyph
    property bool accent: false
    // The glyph's colour where the tile is not the accent.
    property color glyphTint: Look.Palette.text
    // The layout inside the tile: the glyph's size and top, the label's size and top, the
    // detail's top.
    property int glyphSize: 26
    property int glyphTop: 11
    property int labelSize: 12
    property int labelTop: 45
    property int detailTop: labelTop + labelSize + 6
    property alias radius: face.radius

    focusRadius: face.radius
    Accessible.description: detail
    width: 84
    height: 72
    readonly property bool hovered: area.containsMouse
    readonly property bool down: area.pressed && area.containsMouse
    readonly property bool inked: accent && enabled

    Look.Face {
        id: face
        anchors.fill: parent
        active: tile.enabled
        accent: tile.accent
        hovered: tile.hovered
        down: tile.down
    }
    Item {
        anchors.fill: parent
        anchors.topMargin: tile.down ? 1 : 0
        opacity: tile.enabled ? 1 : 0.4
        Look.Glyph {
            kind: tile.glyph
            anchors.horizontalCenter: parent.horizontalCenter
            y: tile.glyphTop
            width: tile.glyphSize
            height: tile.glyphSize
            tint: tile.inked ? Look.Palette.ink : tile.glyphTint
            hole: tile.inked ? Look.Palette.yellow : Look.Palette.tile
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: tile.labelTop
            text: tile.label
            font.pixelSize: tile.labelSize
            font.bold: true
            color: tile.inked ? Look.Palette.ink : Look.Palette.text
        }
        Text {
            visible: tile.detail !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: tile.detailTop
            text: tile.detail
            font.pixelSize: 10
            color: tile.inked ? Look.Palette.ink : Look.Palette.soft
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: tile.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tile.activate()
    }
}
