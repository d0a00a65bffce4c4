// A flat button of a title strip or a form: a text or a glyph, seen only when hovered unless
// framed or checked. Its objectName is its command, which a click, Enter or Space raises before
// it signals activated; danger turns it red under the mouse (the buttons that close a window).
// A glyph's button names itself for a screen reader through accessibleName.
import QtQuick
import "." as Look

Look.Control {
    id: flat
    property string glyph
    property bool danger: false
    property bool framed: false
    property bool checked: false

    focusRadius: 4
    height: 22
    width: glyph !== "" ? 28 : caption.implicitWidth + 22
    readonly property bool hovered: area.containsMouse
    readonly property bool down: area.pressed && area.containsMouse

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: flat.down ? (flat.danger ? Look.Palette.closeDown : Look.Palette.tileDown)
            : flat.hovered ? (flat.danger ? Look.Palette.close : Look.Palette.tileHover)
            : flat.checked || flat.framed ? Look.Palette.tile : "transparent"
        border.width: flat.framed || flat.checked || flat.hovered ? 1 : 0
        border.color: flat.danger && flat.hovered ? Look.Palette.close
            : flat.hovered ? Look.Palette.edgeHover : Look.Palette.edge
        Behavior on color { ColorAnimation { duration: 80 } }
    }
    Text {
        id: caption
        visible: flat.glyph === ""
        anchors.centerIn: parent
        anchors.verticalCenterOffset: flat.down ? 1 : 0
        text: flat.label
        font.pixelSize: 12
        font.bold: flat.framed
        color: flat.checked ? Look.Palette.yellow : Look.Palette.text
    }
    Look.Glyph {
        visible: flat.glyph !== ""
        kind: flat.glyph
        anchors.centerIn: parent
        anchors.verticalCenterOffset: flat.down ? 1 : 0
        width: 14
        height: 14
        tint: Look.Palette.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: flat.activate()
    }
}
