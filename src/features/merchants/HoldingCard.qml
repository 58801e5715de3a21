import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One shop (or agency) with what is held for it: its name, the active pill, an optional Pay ID
// line, its balance per currency and, under a divider, its small facts (`entry.facts`, if any).
// It does not react to taps.
ListCard {
    id: card
    property var entry: ({})
    readonly property var facts: card.entry.facts || []

    ShopNameRow {
        Layout.fillWidth: true
        name: card.entry.name || ""
        verified: card.entry.verified === true
        statusText: card.entry.activeText || ""
        active: card.entry.isActive === true
    }
    Label {
        visible: (card.entry.payIdText || "").length > 0
        text: card.entry.payIdText || ""
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Flow {
        Layout.fillWidth: true
        visible: (card.entry.balances || []).length > 0
        spacing: 16
        Repeater {
            model: card.entry.balances || []
            Label {
                required property var modelData
                text: modelData.text
                textFormat: Text.PlainText
                font.bold: true
                color: modelData.negative ? Theme.ink(Theme.red) : Theme.indigo
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        visible: card.facts.length > 0
        height: 1
        color: Theme.divider
    }
    Flow {
        Layout.fillWidth: true
        visible: card.facts.length > 0
        spacing: 16
        Repeater {
            model: card.facts
            Label {
                required property string modelData
                text: modelData
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: 12
            }
        }
    }
}
