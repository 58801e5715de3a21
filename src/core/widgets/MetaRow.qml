import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A one-line detail of a card: a small grey icon and the text, cut with an ellipsis.
RowLayout {
    id: row
    property string icon: "mail"
    property string text: ""
    spacing: 6

    Icon {
        name: row.icon
        size: 14
        color: Theme.textSecondary
    }
    Label {
        Layout.fillWidth: true
        text: row.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
