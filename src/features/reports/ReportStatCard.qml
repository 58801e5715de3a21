import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports

// One figure of a report: the label small and grey, the value large and bold (shrunk to fit the
// card's width) and, when there is one, the note under it.
ListCard {
    id: card
    required property reportCard stat
    padding: 14

    Label {
        Layout.fillWidth: true
        text: card.stat.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Label {
        objectName: "reportStatValue"
        Layout.fillWidth: true
        Layout.preferredHeight: 30
        text: card.stat.value
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        font.pixelSize: 24
        font.bold: true
        color: Theme.text
    }
    Label {
        Layout.fillWidth: true
        visible: card.stat.note.length > 0
        text: card.stat.note
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        color: Theme.textSecondary
    }
}
