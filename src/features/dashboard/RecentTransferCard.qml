import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard
import Kelda.Transactions

// One recent transfer: status-tinted icon, sender → recipient, code and date, amount and status.
AbstractButton {
    id: card
    required property recentTransfer transfer
    implicitHeight: content.implicitHeight + 24
    background: Rectangle {
        radius: 12
        color: card.hovered ? Theme.alpha(Theme.primary, 0.04) : Theme.card
        border.width: 1
        border.color: Theme.cardBorder
    }
    contentItem: Item {
        RowLayout {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 10
                color: Theme.alpha(card.transfer.color, 0.12)
                Icon { anchors.centerIn: parent; name: "swap_horiz"; size: 22; color: card.transfer.color }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                TransferNames {
                    Layout.fillWidth: true
                    sender: card.transfer.sender
                    recipient: card.transfer.recipient
                }
                Label {
                    Layout.fillWidth: true
                    text: card.transfer.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
            ColumnLayout {
                spacing: 4
                Label {
                    Layout.alignment: Qt.AlignRight
                    text: card.transfer.amount
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.text
                }
                StatusChip { Layout.alignment: Qt.AlignRight; status: card.transfer.status }
            }
        }
    }
}
