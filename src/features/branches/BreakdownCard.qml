import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// What one branch spent today, this week and this month, a line per currency.
ListCard {
    id: card
    property branchSpend summary

    Label {
        text: card.summary.label
        textFormat: Text.PlainText
        font.bold: true
        color: Theme.text
    }
    // three columns of equal width
    Row {
        id: columns
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: card.summary.columns
            delegate: Column {
                id: entry
                required property spendColumn modelData
                width: (columns.width - 2 * columns.spacing) / 3
                spacing: 2
                Label {
                    text: entry.modelData.caption
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Theme.textSecondary
                }
                Repeater {
                    model: entry.modelData.lines
                    delegate: Label {
                        required property string modelData
                        text: modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.ink(Theme.red)
                    }
                }
                Label {
                    visible: entry.modelData.lines.length === 0
                    text: entry.modelData.placeholder
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
        }
    }
}
