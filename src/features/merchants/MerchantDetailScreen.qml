import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// "/merchants/:id": one linked shop with its balances, the payments collected for it and its
// withdrawals; branch staff pay out a withdrawal code from its sheet, and the page reloads after.
ListPage {
    id: page
    property string merchantId: ""
    pageTitle: screen.title
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    MerchantDetailScreenState { id: screen; merchantId: page.merchantId }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "redeemCodeButton"
        visible: screen.redeemShown
        iconName: "payments"
        label: "Redeem Withdrawal Code"
        extended: true
        onClicked: sheets.open(redeemSheet, function(state) { state.merchantId = screen.merchantId })
    }
    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.reloadAfterUnknown()
    }

    Component { id: redeemSheet; RedeemCodeSheet {} }

    Flickable {
        id: list
        objectName: "merchantDetail"
        anchors.fill: parent
        visible: screen.hasDetail
        clip: true
        contentWidth: width
        // the space at the end keeps the last card clear of the floating button
        contentHeight: column.implicitHeight + 16 + Math.max(16, page.floatingRoom)
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: list.width - 32
            spacing: 12

            Label {
                visible: text.length > 0
                text: screen.facts.payIdText
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Label {
                objectName: "commissionLine"
                Layout.fillWidth: true
                visible: text.length > 0
                text: screen.facts.commissionLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.amber)
            }
            ListCard {
                objectName: "contactCard"
                Layout.fillWidth: true
                visible: screen.facts.phoneLine.length > 0 || screen.facts.emailLine.length > 0
                Label {
                    visible: text.length > 0
                    text: screen.facts.phoneLine
                    textFormat: Text.PlainText
                    color: Theme.text
                }
                Label {
                    visible: text.length > 0
                    text: screen.facts.emailLine
                    textFormat: Text.PlainText
                    color: Theme.text
                }
            }

            SectionHeader { text: "Balance" }
            Repeater {
                model: screen.balances
                delegate: ListCard {
                    id: entry
                    required property string label
                    required property string amountText
                    required property bool negative
                    required property string flowText
                    Layout.fillWidth: true
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: entry.label
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                        }
                        Label {
                            text: entry.amountText
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            color: entry.negative ? Theme.ink(Theme.red) : Theme.indigo
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.flowText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
            }

            SectionHeader { text: "Recent Payments" }
            MoneyWarning {
                objectName: "collectWarning"
                request: screen.collectMoney
            }
            Label {
                visible: screen.payments.count === 0
                text: "No payments collected yet."
                color: Theme.textSecondary
            }
            Repeater {
                model: screen.payments
                delegate: DetailRowCard {
                    required property string amountText
                    trailing: amountText
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SectionHeader { text: "Withdrawals" }
                RefreshNote {
                    objectName: "withdrawalsRefresh"
                    refresh: screen.refresh
                }
            }
            MoneyWarning {
                objectName: "payoutWarning"
                request: screen.payoutMoney
            }
            Label {
                visible: screen.withdrawals.count === 0
                text: "No withdrawals recorded yet."
                color: Theme.textSecondary
            }
            Repeater {
                model: screen.withdrawals
                delegate: DetailRowCard {}
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: screen.load()
    }
}
