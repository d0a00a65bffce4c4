// A movie whose root is no visual item, so it has nothing to show.
import QtQml

QtObject {
}
