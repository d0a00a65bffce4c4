// A movie that cannot be created: nobody gives it its required property.
import QtQuick

Item {
    required property string title
}
