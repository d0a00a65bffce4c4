// What every control of the movies shares: a place in the Tab order, a focus mark, Enter and
// Space to activate it, an accessible name and role. Its objectName is its command, which it
// raises on activation before it signals activated; a control that raises none leaves command
// empty. The mouse keeps the focus where it was, as a native button's click leaves the
// keyboard's place alone in a frameless window.
import QtQuick
import "." as Look

Item {
    id: control
    property string command
    property string label
    // What a screen reader says: the label unless a control shows none (a glyph).
    property string accessibleName: label
    property alias focusRadius: mark.cornerRadius
    signal activated

    objectName: command
    activeFocusOnTab: enabled

    function activate() {
        if (!control.enabled) return;
        if (control.command !== "") Look.Host.send(control.command);
        control.activated();
    }

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) {
            event.accepted = false;
            return;
        }
        if (!event.isAutoRepeat) control.activate();
    }

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    Accessible.focusable: true
    Accessible.focused: control.activeFocus
    Accessible.onPressAction: control.activate()

    Look.FocusMark { id: mark; z: 5 }
}
