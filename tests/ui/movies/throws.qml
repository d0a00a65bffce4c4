// A movie whose start script fails after the movie has been created.
import QtQuick

Item {
    Component.onCompleted: undefinedFunction()
}
