// A push button with a text on a raised face: OK, Cancel. Its objectName is its command,
// which a click, Enter or Space raises.
import QtQuick
import "." as Look

Look.Control {
    id: button
    property bool accent: false

    focusRadius: 5
    width: 80
    height: 28
    readonly property bool hovered: area.containsMouse
    readonly property bool down: area.pressed && area.containsMouse

    Look.Face {
        anchors.fill: parent
        radius: 5
        accent: button.accent
        hovered: button.hovered
        down: button.down
    }
    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: button.down ? 1 : 0
        text: button.label
        font.pixelSize: 12
        font.bold: true
        color: button.accent ? Look.Palette.ink : Look.Palette.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activate()
    }
}
