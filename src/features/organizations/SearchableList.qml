import QtQuick
import QtQuick.Controls
import Kelda.Core

// A tab's list under its search box (shown while `searchShown`); while `note` holds a text, that
// text stands centred where the list would be. Bind `search` to the state's search text and
// write it back from searchEdited.
Item {
    id: body
    property string searchName
    property string placeholderText
    property string search
    property bool searchShown: true
    property string note
    property alias model: list.model
    property alias delegate: list.delegate
    signal searchEdited(string text)
    signal refresh()

    SearchBox {
        id: box
        objectName: body.searchName
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        anchors.bottomMargin: 0
        visible: body.searchShown
        placeholderText: body.placeholderText
        text: body.search
        onTextEdited: body.searchEdited(text)
    }
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: box.visible ? box.bottom : parent.top
        anchors.bottom: parent.bottom

        Label {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            visible: body.note.length > 0
            text: body.note
            textFormat: Text.PlainText
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        RefreshList {
            id: list
            visible: body.note.length === 0
            bottomMargin: 24
            query: body.search
            onRefresh: body.refresh()
        }
    }
}
