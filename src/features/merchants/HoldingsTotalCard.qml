import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The total held in one currency over all linked shops; red when below 0.
Rectangle {
    id: card
    required property string currency
    required property string totalText
    required property bool negative
    readonly property color tone: card.negative ? Theme.red : Theme.indigo
    implicitHeight: row.implicitHeight + 32
    radius: 12
    color: Theme.alpha(tone, 0.08)
    border.width: 1
    border.color: Theme.alpha(tone, 0.25)

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 16
        spacing: 14
        Icon { name: "account_balance_wallet"; size: 26; color: card.tone }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            // filling the column, which fills the row: the texts start after the icon on every
            // card and the amount keeps to the end
            Label {
                objectName: "totalCurrency"
                Layout.fillWidth: true
                text: card.currency
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 1.5
            }
            Label {
                objectName: "totalCaption"
                Layout.fillWidth: true
                text: "Total Held"
                color: Theme.textSecondary
                font.pixelSize: 12
            }
        }
        Label {
            objectName: "totalAmount"
            text: card.totalText
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            color: card.negative ? Theme.ink(Theme.red) : Theme.text
        }
    }
}
