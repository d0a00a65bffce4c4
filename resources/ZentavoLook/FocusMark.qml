// The ring round the control that has the keyboard's focus: yellow, a pixel clear of the
// control's own edge, so it shows on the purple ground and round a yellow face alike. A child
// of the control it marks; it follows that control's focus and takes no clicks.
import QtQuick
import "." as Look

Rectangle {
    property real gap: 3
    property real cornerRadius: 6

    anchors.fill: parent
    anchors.margins: -gap
    radius: cornerRadius + gap
    color: "transparent"
    border.width: 2
    border.color: Look.Palette.focus
    visible: parent ? parent.activeFocus : false
}
