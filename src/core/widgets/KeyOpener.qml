import QtQuick
import QtQuick.Controls

// Makes a card or row that opens on a click a Tab stop too: it fills its parent beneath the
// card's own mouse area and buttons, so clicks go where they went; Tab reaches it, the focus
// ring goes round it (with the card's `radius`), and Return or Space fires `clicked` as a click
// on the card does. Declare it first in the card, so everything drawn after it stays on top.
AbstractButton {
    id: opener
    property real radius: 8
    anchors.fill: parent
    focusPolicy: Qt.TabFocus
}
