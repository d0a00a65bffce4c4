// The one-pixel edge round a frameless window; the last child of a movie, above the rest.
import QtQuick
import "." as Look

Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: 1
    border.color: Look.Palette.strip
}
