import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// One shop (or agency) with what is held for it: its name, the active pill, an optional Pay ID
// line, its balance per currency and, under a divider, its small facts, if any.
// It does not react to taps.
ListCard {
    id: card
    required property shopEntry shop

    ShopNameRow {
        Layout.fillWidth: true
        name: card.shop.name
        verified: card.shop.verified
        statusText: card.shop.activeText
        active: card.shop.isActive
    }
    Label {
        visible: card.shop.payIdText.length > 0
        text: card.shop.payIdText
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Flow {
        Layout.fillWidth: true
        visible: card.shop.balances.length > 0
        spacing: 16
        Repeater {
            model: card.shop.balances
            Label {
                required property merchantBalanceRow modelData
                text: modelData.text
                textFormat: Text.PlainText
                font.bold: true
                color: modelData.negative ? Theme.ink(Theme.red) : Theme.indigo
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        visible: card.shop.facts.length > 0
        height: 1
        color: Theme.divider
    }
    Flow {
        Layout.fillWidth: true
        visible: card.shop.facts.length > 0
        spacing: 16
        Repeater {
            model: card.shop.facts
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
