import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "/withdraw": pick a business, a currency and an amount; the code for that business's staff
// replaces the form until "Request Another Withdrawal"; the recent requests follow, the pending
// ones with "Cancel". Pulling the list down reloads it.
ListPage {
    id: page
    pageTitle: "Request Withdrawal"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasShop
    emptyText: ""

    WithdrawalRequestScreenState { id: screen }
    MoneyRetryDialog { request: screen.money }
    MoneyRetryDialog {
        request: screen.cancelMoney
        // beside "Try Again", "Cancel" would read as cancelling the request
        cancelText: "Not Now"
    }
    Component.onCompleted: screen.open()

    RefreshList {
        id: list
        objectName: "withdrawList"
        model: screen.requests
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12

            Label {
                objectName: "withdrawIntro"
                Layout.fillWidth: true
                text: "Pick a business and amount — your balance drops immediately, and a code is generated for that business's staff to complete the payout."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.textSecondary
            }

            // The form.
            ColumnLayout {
                objectName: "withdrawForm"
                Layout.fillWidth: true
                visible: !screen.hasJustMade
                spacing: 8
                Keys.onReturnPressed: event => requestButton.pressFromForm(event)
                Keys.onEnterPressed: event => requestButton.pressFromForm(event)
                ChoiceField {
                    Layout.fillWidth: true
                    spacing: 8
                    label: "Business"
                    choiceName: "businessChoice"
                    choices: screen.agencies
                    chosenId: screen.agencyId
                    onChosen: id => screen.agencyId = id
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    CurrencyField {
                        Layout.fillWidth: false
                        Layout.preferredWidth: 110
                        choiceName: "withdrawCurrency"
                        currency: screen.currency
                        onChosen: code => screen.currency = code
                    }
                    LabeledField {
                        objectName: "withdrawAmount"
                        Layout.fillWidth: true
                        label: "Amount"
                        numeric: true
                        text: screen.amountText
                        onEdited: t => screen.amountText = t
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: screen.availableLine.length > 0
                    spacing: 8
                    Label {
                        objectName: "availableLine"
                        text: screen.availableLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    RefreshNote {
                        objectName: "balanceRefresh"
                        refresh: screen.refresh
                    }
                }
                ButtonSpinner {
                    id: requestButton
                    objectName: "requestButton"
                    Layout.fillWidth: true
                    text: "Request Withdrawal"
                    busy: screen.submitting
                    allowed: screen.requestEnabled
                    onClicked: screen.requestWithdrawal()
                }
                // under the button: the warning coming into view moves nothing the user is about to press
                MoneyWarning { request: screen.money }
            }

            // The code of the request just made.
            Rectangle {
                objectName: "codeCard"
                Layout.fillWidth: true
                visible: screen.hasJustMade
                implicitHeight: codeColumn.implicitHeight + 32
                radius: 12
                color: Theme.card
                border.width: 1
                border.color: Theme.cardBorder
                ColumnLayout {
                    id: codeColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    spacing: 8
                    Label {
                        objectName: "codeHint"
                        Layout.fillWidth: true
                        text: screen.codeCard.hint
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    RowLayout {
                        spacing: 8
                        Label {
                            objectName: "withdrawCode"
                            text: screen.codeCard.code
                            textFormat: Text.PlainText
                            font.pixelSize: 28
                            font.bold: true
                            font.letterSpacing: 4
                            color: Theme.text
                        }
                        ToolButton {
                            objectName: "copyCodeButton"
                            Accessible.name: "Copy"
                            contentItem: Icon { name: "content_copy"; size: 20; color: Theme.primary }
                            onClicked: screen.copyWithdrawCode()
                        }
                    }
                    Label {
                        objectName: "codeAmount"
                        text: screen.codeCard.amountText
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.text
                    }
                    OutlinedButton {
                        id: requestAnother
                        objectName: "requestAnotherButton"
                        Layout.fillWidth: true
                        text: "Request Another Withdrawal"
                        onVisibleChanged: if (visible) KeyFocus.give(requestAnother)
                        onClicked: {
                            screen.requestAnother()
                            KeyFocus.giveFirstFieldSoon(page)
                        }
                    }
                }
            }

            MoneyWarning {
                Layout.topMargin: 8
                request: screen.cancelMoney
            }
            RowLayout {
                Layout.topMargin: 8
                Layout.fillWidth: true
                visible: screen.requests.count > 0 || screen.refresh.failed
                spacing: 8
                Label {
                    visible: screen.requests.count > 0
                    text: "RECENT REQUESTS"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.ink(Theme.grey)
                }
                RefreshNote {
                    objectName: "requestsRefresh"
                    refresh: screen.refresh
                }
            }
        }
        delegate: Rectangle {
            id: entry
            required property string code
            required property string metaLine
            required property string amountText
            required property string status
            required property string tone
            required property bool cancellable
            required property bool cancelling
            objectName: "request_" + code
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            implicitHeight: requestRow.implicitHeight + 24
            radius: 12
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
            RowLayout {
                id: requestRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 12
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: entry.code
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        color: Theme.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.metaLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Theme.ink(Theme.grey)
                    }
                    TextButton {
                        objectName: "cancel_" + entry.code
                        visible: entry.cancellable && !entry.cancelling
                        leftPadding: 0
                        text: "Cancel"
                        tint: Theme.red
                        font.pixelSize: 12
                        onClicked: screen.cancelRequest(entry.code)
                    }
                    BusyIndicator {
                        visible: entry.cancelling
                        running: visible
                        implicitWidth: 20
                        implicitHeight: 20
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: entry.amountText
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.text
                    }
                    StatusPill {
                        objectName: "chip_" + entry.code
                        Layout.alignment: Qt.AlignRight
                        text: entry.status
                        tone: entry.tone === "green" ? Theme.green : (entry.tone === "red" ? Theme.red : Theme.amber)
                    }
                }
            }
        }
    }
}
