// A window's title strip: darker towards its bottom edge, with a faint yellow line under it.
// Where it drags, a press anywhere on it that no button above takes raises "Drag", and the
// program moves the window.
import QtQuick
import "." as Look

Rectangle {
    id: strip
    property bool drags: false
    property bool underlined: true

    gradient: Gradient {
        GradientStop { position: 0; color: Look.Palette.stripTop }
        GradientStop { position: 1; color: Look.Palette.strip }
    }
    MouseArea {
        objectName: strip.drags ? "Drag" : ""
        enabled: strip.drags
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: Look.Host.send("Drag")
    }
    Rectangle {
        visible: strip.underlined
        y: strip.height
        width: strip.width
        height: 1
        color: Look.Palette.yellow
        opacity: 0.35
    }
}
