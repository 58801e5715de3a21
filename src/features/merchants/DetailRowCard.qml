import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A compact card of a shop's history: a title over a small grey subtitle, and an optional bold
// figure at the right; a list row's title and subtitle come from its row.
ListCard {
    id: card
    required property string title
    required property string subtitle
    property string trailing: ""
    Layout.fillWidth: true
    padding: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Label {
            visible: card.trailing.length > 0
            text: card.trailing
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
        }
    }
}
