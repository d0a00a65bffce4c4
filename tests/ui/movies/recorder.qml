// A movie that records what the program and the movie tell each other, for the host's tests.
import QtQuick

Rectangle {
    id: root
    color: "#2060c0"
    focus: true

    property string seenAtStart: ""
    property string changes: ""   // every variableChanged, as name=value;
    property string presses: ""   // mouse presses by button: L, R, M
    property string keys: ""      // key codes pressed, as code;
    property string progress: movie.vars["_root.progresstxt"] ?? ""
    property string later: movie.vars["later"] ?? ""

    function raise(command, args) { movie.fsCommand(command, args) }
    function write(name, value) { movie.set(name, value) }
    function writeVars(name, value) { movie.vars[name] = value }

    Component.onCompleted: {
        seenAtStart = movie.get("_root.greeting")
        movie.set("copiedAtStart", seenAtStart)
    }

    Connections {
        target: movie
        function onVariableChanged(name, value) { root.changes += name + "=" + value + ";" }
    }

    Rectangle {
        x: 20; y: 20; width: 40; height: 40
        color: "#e02020"
    }
    Text {
        x: 80; y: 20
        text: "Zentavo"
        font.pixelSize: 24
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => root.presses += mouse.button === Qt.RightButton ? "R"
                                            : mouse.button === Qt.LeftButton ? "L" : "M"
    }
    Keys.onPressed: (event) => root.keys += event.key + ";"
}
