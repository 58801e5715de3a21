import QtQuick
import QtQuick.Controls
import Kelda

// A drop-down whose entries and shown choice are plain text, so names from the server never
// render as markup. `model` is a list of texts.
ComboBox {
    id: box

    // the control's own padding already keeps the indicator's room (Material's rule); the label
    // only keeps its distance from the edge the text starts at
    contentItem: Label {
        leftPadding: box.mirrored ? 0 : 12
        rightPadding: box.mirrored ? 12 : 0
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
