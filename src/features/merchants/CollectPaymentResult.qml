import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants
import Kelda.Transactions

// The card of a recorded payment: who it is for, the code to hand over (with the QR of a ticket),
// the amount with its breakdown, and the payer. `result` is the state's view of the payment.
Rectangle {
    id: card
    property collectedPaymentCard result
    readonly property bool integration: card.result.integration

    implicitHeight: content.implicitHeight + 40
    radius: 12
    color: Theme.alpha(Theme.green, 0.10)
    border.width: 1
    border.color: Theme.alpha(Theme.green, 0.35)

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 10

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "check_circle"
            size: 48
            color: Theme.green
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Payment Collected"
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            color: Theme.text
        }
        Label {
            objectName: "resultFor"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.result.forLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }

        // a payment through an integration: the account line, the product code and its details
        Rectangle {
            Layout.fillWidth: true
            visible: card.integration
            implicitHeight: integrationColumn.implicitHeight + 24
            radius: 8
            color: Theme.alpha(Theme.text, 0.05)
            ColumnLayout {
                id: integrationColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: card.result.integrationLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                TextEdit {
                    objectName: "productCode"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    readOnly: true
                    selectByMouse: true
                    text: card.integration ? card.result.code : ""
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 24
                    font.bold: true
                    color: Theme.text
                }
                Repeater {
                    model: card.result.details
                    RowLayout {
                        id: entry
                        required property infoRow modelData
                        Layout.fillWidth: true
                        Label {
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                        Item { Layout.fillWidth: true }
                        Label {
                            text: entry.modelData.value
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                    }
                }
            }
        }

        TextEdit {
            objectName: "referenceCode"
            Layout.fillWidth: true
            visible: !card.integration
            horizontalAlignment: Text.AlignHCenter
            readOnly: true
            selectByMouse: true
            text: card.integration ? "" : card.result.code
            textFormat: TextEdit.PlainText
            font.pixelSize: 28
            font.bold: true
            font.letterSpacing: 4
            color: Theme.text
        }
        Label {
            objectName: "codeHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.result.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.textSecondary
        }
        Rectangle {
            objectName: "ticketQr"
            Layout.alignment: Qt.AlignHCenter
            visible: card.result.showQr
            width: 340
            height: 340
            color: "white"
            QrCodeView {
                anchors.fill: parent
                anchors.margins: 10
                margin: 0
                text: card.result.showQr ? card.result.qrText : ""
            }
        }
        Label {
            objectName: "resultAmount"
            Layout.alignment: Qt.AlignHCenter
            text: card.result.amountLine
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        Rectangle {
            objectName: "breakdown"
            Layout.fillWidth: true
            visible: card.result.showBreakdown
            implicitHeight: breakdownColumn.implicitHeight + 24
            radius: 8
            color: Theme.alpha(Theme.text, 0.05)
            ColumnLayout {
                id: breakdownColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 6
                BreakdownRow { label: "Ticket price"; value: card.result.priceLine }
                BreakdownRow { label: "Commission"; value: card.result.commissionLine; tint: Theme.amber }
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }
                BreakdownRow { label: "Total collected"; value: card.result.totalLine; bold: true }
            }
        }
        Label {
            objectName: "payerLine"
            Layout.alignment: Qt.AlignHCenter
            text: card.result.payerLine
            textFormat: Text.PlainText
            color: Theme.textSecondary
        }
    }

    component BreakdownRow: RowLayout {
        property string label: ""
        property string value: ""
        property bool bold: false
        property color tint: Theme.text
        Layout.fillWidth: true
        Label {
            text: parent.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: parent.bold
            color: Theme.ink(parent.tint)
        }
        Item { Layout.fillWidth: true }
        Label {
            text: parent.value
            textFormat: Text.PlainText
            font.bold: parent.bold
            color: Theme.ink(parent.tint)
        }
    }
}
