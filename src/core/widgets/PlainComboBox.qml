import QtQuick
import QtQuick.Controls
import Kelda

// A drop-down whose entries and shown choice are plain text, so names from the server never
// render as markup. `model` is a list of texts.
ComboBox {
    id: box

    contentItem: Label {
        leftPadding: 12
        rightPadding: box.indicator ? box.indicator.width + 4 : 12
        text: box.displayText
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: box.enabled ? Theme.text : Theme.grey
    }
    delegate: ItemDelegate {
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        contentItem: Label {
            text: String(modelData)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
        }
    }
}
