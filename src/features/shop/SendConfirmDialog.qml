import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "Confirm Transfer": to whom, through which agency, the fee and the total, before the PIN.
ConfirmDialog {
    id: dialog
    required property SendMoneyScreenState sendState
    objectName: "sendConfirmDialog"
    title: "Confirm Transfer"
    actionText: "Send"
    actionName: "confirmSend"
    cancelName: "confirmCancel"
    enterPressesAction: true
    onAnswered: yes => dialog.sendState.answerConfirm(yes)

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8
        // the badge follows the name, not the dialog's edge
        Item {
            Layout.fillWidth: true
            implicitWidth: sendLine.implicitWidth + 20
            implicitHeight: Math.max(sendLine.implicitHeight, 16)
            Label {
                id: sendLine
                objectName: "confirmSendLine"
                width: Math.min(implicitWidth, parent.width - 20)
                text: dialog.sendState.summary.sendLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
            VerifiedBadge {
                objectName: "confirmBadge"
                visible: dialog.sendState.summary.verified
                size: 16
                x: sendLine.contentWidth + 4
                anchors.verticalCenter: sendLine.verticalCenter
            }
        }
        Label {
            text: dialog.sendState.summary.viaLine
            textFormat: Text.PlainText
            color: Theme.textSecondary
        }
        Label {
            objectName: "confirmFeeLine"
            text: dialog.sendState.summary.feeLine
            textFormat: Text.PlainText
            color: Theme.textSecondary
        }
        Label {
            objectName: "confirmTotalLine"
            text: dialog.sendState.summary.totalLine
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
        }
    }
}
