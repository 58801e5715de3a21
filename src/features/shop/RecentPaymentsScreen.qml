import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "/recent-payments": the payments branches collected for the shop, newest as the server orders
// them; pulling the list down reloads it.
ListPage {
    id: page
    pageTitle: "Recent Payments"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    RecentPaymentsScreenState { id: screen }
    Component.onCompleted: screen.open()

    RefreshList {
        objectName: "paymentsList"
        model: screen.payments
        onRefresh: screen.load()
        header: Label {
            objectName: "noPayments"
            width: ListView.view ? ListView.view.width - 32 : 0
            visible: screen.payments.count === 0
            height: visible ? implicitHeight + 16 : 0
            text: "No payments received yet."
            textFormat: Text.PlainText
            color: Theme.ink(Theme.grey)
        }
        delegate: Rectangle {
            id: entry
            required property string payerName
            required property string metaLine
            required property string amountText
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            implicitHeight: row.implicitHeight + 24
            radius: 12
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
            RowLayout {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 10
                    color: Theme.alpha(Theme.green, 0.12)
                    Icon { anchors.centerIn: parent; name: "call_received"; size: 20; color: Theme.green }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: Format.shownName(entry.payerName)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                    Label {
                        objectName: "paymentMeta"
                        Layout.fillWidth: true
                        text: entry.metaLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
                Label {
                    objectName: "paymentAmount"
                    text: entry.amountText
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.ink(Theme.green)
                }
            }
        }
    }
}
