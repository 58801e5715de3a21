import QtQuick
import QtQuick.Controls
import Kelda.Core

// A drop-down whose entries and shown choice are plain text, so names from the server never
// render as markup. `model` is a list of texts. The arrow keys and the list change the choice
// (Alt+Down and F4 open the list);
// typed letters do not (Qt would jump to the entry they begin), so text meant for a field never
// picks another currency or account.
ComboBox {
    id: box
    Keys.onPressed: event => {
        // Alt+Down and F4 open the list, as on Windows (Qt's own Alt+Down moves the choice)
        if (!box.popup.visible && ((event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) || event.key === Qt.Key_F4)) {
            event.accepted = true
            box.popup.open()
            return
        }
        // a letter, digit or sign; Space (which opens the list), Tab and the other keys pass
        const printable = event.text.length > 0 && event.text.charCodeAt(0) > 32 && event.text.charCodeAt(0) !== 127
                          && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
        if (printable) event.accepted = true
    }

    // the control's own padding already keeps the indicator's room (Material's rule); the label
    // only keeps its distance from the edge the text starts at
    contentItem: Label {
        leftPadding: box.mirrored ? 0 : 12
        rightPadding: box.mirrored ? 12 : 0
        text: box.displayText
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: box.enabled ? Theme.text : Theme.ink(Theme.grey)
    }
    delegate: ItemDelegate {
        id: option
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        contentItem: Label {
            text: String(option.modelData)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
        }
    }
}
