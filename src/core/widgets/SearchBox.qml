import QtQuick
import QtQuick.Controls
import Kelda.Core

// The search box above a list: a search icon at its start. Bind `text` to the state's search
// text and write it back from textEdited, so a text the state clears leaves the box too.
TextField {
    id: box
    leftPadding: 40
    selectByMouse: true
    // the style's hint colour is too faint to read on the page
    placeholderTextColor: Theme.placeholder

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
        color: Theme.textSecondary
    }
}
