// A movie with a syntax error.
import QtQuick

Rectangle {
    color: "red"
    width: (
}
