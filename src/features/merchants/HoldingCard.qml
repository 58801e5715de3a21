import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One shop (or agency) with what is held for it: its name, the active pill, an optional Pay ID
// line, its balance per currency and, under a divider, its small facts, if any.
// It does not react to taps.
ListCard {
    id: card
    // the card's texts, each a key of the list's rows
    required property string name
    required property bool verified
    required property bool isActive
    required property string activeText
    required property string payIdText  // empty: no Pay ID line
    required property var balances  // {text, negative} per currency
    required property var facts  // texts

    ShopNameRow {
        Layout.fillWidth: true
        name: card.name
        verified: card.verified
        statusText: card.activeText
        active: card.isActive
    }
    Label {
        visible: card.payIdText.length > 0
        text: card.payIdText
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Flow {
        Layout.fillWidth: true
        visible: card.balances.length > 0
        spacing: 16
        Repeater {
            model: card.balances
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
