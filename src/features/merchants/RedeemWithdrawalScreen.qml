import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Merchants
import Kelda.Transactions

// "/redeem-withdrawal": branch staff find the shop, see its pending codes, type the code
// the shop tells and pay it out; the result view prints the receipt.
ListPage {
    id: page
    pageTitle: "Redeem Withdrawal Code"

    RedeemWithdrawalScreenState { id: screen }
    Component.onCompleted: screen.open()

    PinConfirmDialog { pinState: screen.pinDialog }
    MoneyRetryDialog { request: screen.money }

    Flickable {
        id: flick
        objectName: "redeemScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 12

            // The form.
            ColumnLayout {
                Layout.fillWidth: true
                visible: !screen.hasResult
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    text: "Find the linked business, pick their pending code, and pay it out."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                SheetError { objectName: "redeemError"; text: screen.error }

                SecretTextField {
                    objectName: "businessSearch"
                    Layout.fillWidth: true
                    label: "Business"
                    placeholder: "Search linked businesses…"
                    leadingIcon: "search"
                    text: screen.search
                    onEdited: t => screen.search = t
                }

                Label {
                    objectName: "noMatch"
                    visible: screen.matchesShown && text.length > 0
                    text: screen.noMatchLine
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                ListView {
                    id: matchList
                    objectName: "matchList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(contentHeight, 200)
                    visible: screen.matchesShown && count > 0
                    clip: true
                    model: screen.matches
                    ScrollBar.vertical: ScrollBar {}
                    delegate: ItemDelegate {
                        id: entry
                        required property string merchantId
                        required property string name
                        required property string payIdText
                        objectName: "match_" + entry.merchantId
                        width: ListView.view.width
                        // Tab reaches each match after the search; Return or Space picks it
                        focusPolicy: Qt.TabFocus
                        topPadding: 6
                        bottomPadding: 6
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label {
                                text: entry.name
                                textFormat: Text.PlainText
                                color: Theme.text
                            }
                            Label {
                                text: entry.payIdText
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 12
                                color: Theme.textSecondary
                            }
                        }
                        onClicked: {
                            // picked from the keyboard: it goes on to the code (the match leaves the view)
                            const fromKeys = activeFocus
                            screen.selectMerchant(entry.merchantId)
                            if (fromKeys) codeField.focusInput()
                        }
                    }
                }

                ColumnLayout {
                    objectName: "pendingCodes"
                    Layout.fillWidth: true
                    visible: screen.merchantSelected
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label {
                            text: "PENDING CODES"
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.letterSpacing: 1
                            color: Theme.textSecondary
                        }
                        RefreshNote {
                            objectName: "pendingRefresh"
                            refresh: screen.refresh
                        }
                    }
                    BusyIndicator {
                        visible: screen.loadingRequests
                        running: visible
                        Layout.alignment: Qt.AlignHCenter
                    }
                    Label {
                        objectName: "noPendingCodes"
                        // only after a list that answered: a failed load is no list
                        visible: !screen.loadingRequests && screen.pendingKnown && screen.pendingRows.count === 0
                        text: "No pending withdrawal codes for this business."
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                    }
                    Label {
                        objectName: "pendingError"
                        Layout.fillWidth: true
                        visible: !screen.loadingRequests && !screen.pendingKnown && screen.pendingError !== ""
                        text: screen.pendingError
                        textFormat: Text.PlainText
                        color: Theme.error
                        wrapMode: Text.Wrap
                    }
                    ListView {
                        objectName: "pendingList"
                        Layout.fillWidth: true
                        Layout.preferredHeight: contentHeight
                        visible: !screen.loadingRequests && count > 0
                        interactive: false
                        spacing: 8
                        model: screen.pendingRows
                        delegate: Rectangle {
                            id: pendingRow
                            required property string dateText
                            required property string amountText
                            width: ListView.view.width
                            implicitHeight: 48
                            radius: 8
                            color: Theme.card
                            border.width: 1
                            border.color: Theme.divider
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 8
                                Icon { name: "schedule"; size: 18; color: Theme.textSecondary }
                                Label {
                                    Layout.fillWidth: true
                                    text: pendingRow.dateText
                                    textFormat: Text.PlainText
                                    color: Theme.text
                                }
                                Label {
                                    text: pendingRow.amountText
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    color: Theme.text
                                }
                            }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }

                WithdrawalCodeField {
                    id: codeField
                    objectName: "codeField"
                    enabled: screen.merchantSelected
                    placeholderText: screen.codeHint
                    text: screen.code
                    onEdited: t => screen.code = t
                    onAccepted: redeemButton.press()
                }

                PayingOutFromBox { branchName: screen.payingFrom }

                ButtonSpinner {
                    id: redeemButton
                    objectName: "redeemButton"
                    Layout.fillWidth: true
                    text: "Redeem"
                    busy: screen.redeeming
                    allowed: screen.redeemEnabled
                    onClicked: screen.redeem()
                }
                // under the button: the warning coming into view moves nothing the user is about to press
                MoneyWarning {
                    objectName: "redeemWarning"
                    request: screen.money
                }
            }

            // The payout.
            ColumnLayout {
                objectName: "redeemResult"
                Layout.fillWidth: true
                visible: screen.hasResult
                spacing: 12

                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "check_circle"
                    size: 64
                    color: Theme.green
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Withdrawal Paid Out"
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.text
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: screen.result.toLine
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: resultColumn.implicitHeight + 32
                    radius: 12
                    color: Theme.card
                    border.width: 1
                    border.color: Theme.divider
                    ColumnLayout {
                        id: resultColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 16
                        spacing: 8
                        Label {
                            objectName: "payoutAmount"
                            text: screen.result.amountText
                            textFormat: Text.PlainText
                            font.pixelSize: 26
                            font.bold: true
                            color: Theme.text
                        }
                        Repeater {
                            model: screen.result.rows
                            RowLayout {
                                id: resultRow
                                required property infoRow modelData
                                Layout.fillWidth: true
                                spacing: 8
                                Label {
                                    Layout.preferredWidth: 100
                                    text: resultRow.modelData.label
                                    textFormat: Text.PlainText
                                    color: Theme.textSecondary
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: resultRow.modelData.value
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.text
                                }
                            }
                        }
                    }
                }
                Label {
                    objectName: "invoiceLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.result.invoiceLine
                    textFormat: Text.PlainText
                    color: screen.result.invoiceWarning ? Theme.warning : Theme.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ResultActionButton {
                        objectName: "redeemAnotherButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        text: "Redeem Another"
                        onClicked: {
                            screen.redeemAnother()
                            KeyFocus.giveFirstFieldSoon(page)
                        }
                    }
                    ResultActionButton {
                        id: printButton
                        objectName: "printButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        // the keyboard goes on to the next thing a teller does: the receipt
                        onVisibleChanged: if (visible) KeyFocus.give(printButton)
                        iconName: "print"
                        text: screen.printing ? "Printing…" : "Print Receipt"
                        busy: screen.printing
                        onClicked: screen.printReceipt(page)
                    }
                }
            }
        }
    }
}
