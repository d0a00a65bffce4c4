// Over a text that may be cut short: after a moment's hover, box shows tip, the whole text; an
// empty tip (the text fits) shows nothing.
import QtQuick
import "." as Look

MouseArea {
    id: tipArea
    property string tip
    property Look.TipBox box
    property bool above: false

    anchors.fill: parent
    acceptedButtons: Qt.NoButton
    hoverEnabled: tip !== ""
    Timer {
        id: tipDelay
        interval: 450
        onTriggered: if (tipArea.box) tipArea.box.showFor(tipArea, tipArea.tip, tipArea.above)
    }
    onContainsMouseChanged: {
        if (containsMouse && tip !== "") {
            tipDelay.restart();
        } else {
            tipDelay.stop();
            if (box) box.hideFor(tipArea);
        }
    }
}
