// A movie of three controls and a place for the window's widget "side" between b and c, for
// the host's Tab walk. Control a takes Enter; nothing takes Esc.
import QtQuick

Rectangle {
    id: root
    color: "#2060c0"
    focus: true

    property string pressed: ""

    Item { objectName: "a"; activeFocusOnTab: true; Keys.onReturnPressed: root.pressed += "a;" }
    Item { objectName: "b"; activeFocusOnTab: true }
    Item { objectName: "hidden"; activeFocusOnTab: true; visible: false }
    Item {
        objectName: "sideStop"
        property string nativeWidget: "side"
        activeFocusOnTab: true
    }
    Item { objectName: "c"; activeFocusOnTab: true }
}
