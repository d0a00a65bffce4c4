// A movie naming a type that does not exist.
import QtQuick

Rectangel {
    color: "red"
}
