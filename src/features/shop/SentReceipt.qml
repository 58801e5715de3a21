import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The transfer sent: how much to whom, the fee and agency, the reference, and "Send Another".
Rectangle {
    id: card
    required property SendMoneyScreenState sendState
    // "Send Another" was pressed and the form is empty again
    signal restarted()
    objectName: "sentCard"
    implicitHeight: sentColumn.implicitHeight + 32
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.divider
    ColumnLayout {
        id: sentColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8
        RowLayout {
            spacing: 8
            Icon { name: "check_circle"; size: 28; color: Theme.green }
            Label {
                text: "Transfer Sent"
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "sentLine"
                text: card.sendState.result.sentLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
            VerifiedBadge { visible: card.sendState.recipient.verified; size: 16 }
        }
        Label {
            objectName: "sentFeeLine"
            Layout.fillWidth: true
            text: card.sendState.result.feeLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }
        Label {
            objectName: "sentRef"
            text: card.sendState.result.refLine
            textFormat: Text.PlainText
            font.family: "monospace"
            color: Theme.textSecondary
        }
        OutlinedButton {
            id: sendAnother
            objectName: "sendAnotherButton"
            Layout.fillWidth: true
            text: "Send Another"
            onVisibleChanged: if (visible) KeyFocus.give(sendAnother)
            onClicked: {
                card.sendState.sendAnother()
                card.restarted()
            }
        }
    }
}
