import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// "Today's Summary": Pending, Received and Cancelled with their counts and percentages.
ListCard {
    id: card
    property var states: [] // statusShare values

    Label {
        text: "Today's Summary"
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 15
        color: Theme.text
    }
    Repeater {
        model: card.states
        RowLayout {
            id: entry
            required property statusShare modelData
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            Rectangle { width: 10; height: 10; radius: 5; color: entry.modelData.color }
            Label {
                Layout.fillWidth: true
                text: entry.modelData.label
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Label {
                text: entry.modelData.figure
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
            }
        }
    }
}
