// The tip that shows a text cut short in full, under (or, near the window's foot or where asked,
// over) the item it belongs to. One per movie, a child of the movie's root, above everything else.
import QtQuick
import "." as Look

Rectangle {
    id: box
    property Item owner: null
    // The movie's root: the tip stays inside it.
    readonly property Item area: parent

    z: 10
    visible: owner !== null
    width: Math.min(tipText.implicitWidth + 12, area.width - 12)
    height: tipText.implicitHeight + 8
    radius: 3
    color: Look.Palette.well
    border.width: 1
    border.color: Look.Palette.edgeHover
    Text {
        id: tipText
        x: 6
        y: 4
        width: parent.width - 12
        elide: Text.ElideMiddle
        font.pixelSize: 11
        color: Look.Palette.text
    }
    // above: over the item where there is room, for an item whose foot the window's native
    // views may cover.
    function showFor(item: Item, text: string, above: bool) {
        tipText.text = text;
        const at = item.mapToItem(area, 0, item.height + 4);
        const over = item.mapToItem(area, 0, 0).y - height - 4;
        x = Math.max(6, Math.min(at.x, area.width - width - 6));
        if (above && over >= 4)
            y = over;
        else
            y = at.y + height <= area.height - 4 ? at.y : over;
        owner = item;
    }
    function hideFor(item: Item) {
        if (owner === item) owner = null;
    }
}
