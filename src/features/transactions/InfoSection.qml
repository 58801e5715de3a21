import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Transactions

// A titled block of labelled values: the title in small grey bold, then each row's label in
// small grey above its value, or the value alone when the label is empty.
ColumnLayout {
    id: block
    property string title: ""
    property var rows: [] // the block's infoRow values
    spacing: 6

    Label {
        text: block.title
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.bold: true
        color: Theme.textSecondary
    }
    Repeater {
        model: block.rows
        Column {
            id: entry
            required property infoRow modelData
            Layout.fillWidth: true
            spacing: 1
            Label {
                width: parent.width
                visible: text.length > 0
                text: entry.modelData.label
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Theme.textSecondary
            }
            Label {
                width: parent.width
                text: entry.modelData.value
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
        }
    }
}
