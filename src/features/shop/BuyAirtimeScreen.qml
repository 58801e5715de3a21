import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "/buy-airtime": a +211 number (typed, or picked from the contacts) topped up from the shop's SSP
// balance at one of its agencies, confirmed in a dialog; the receipt offers "Buy Another".
ListPage {
    id: page
    pageTitle: "Buy Airtime"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    BuyAirtimeScreenState {
        id: screen
        onSummaryToConfirm: confirmDialog.open()
        onAskNumber: numberSheet.open()
    }
    MoneyRetryDialog { request: screen.money }
    Component.onCompleted: screen.open()

    ConfirmDialog {
        id: confirmDialog
        objectName: "airtimeConfirmDialog"
        title: "Confirm Airtime Purchase"
        actionText: "Buy Airtime"
        actionName: "airtimeConfirmBuy"
        cancelName: "airtimeConfirmCancel"
        enterPressesAction: true
        onAnswered: yes => screen.answerConfirm(yes)

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            Label {
                objectName: "confirmTopUpLine"
                Layout.fillWidth: true
                text: screen.summary.topUpLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
            Label {
                objectName: "confirmViaLine"
                Layout.fillWidth: true
                text: screen.summary.viaLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.grey)
            }
        }
    }

    BottomSheet {
        id: numberSheet
        objectName: "numberSheet"
        onFinished: r => { if (r !== undefined) screen.pickNumber(r) }
        Label {
            Layout.fillWidth: true
            text: screen.numberTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: true
            color: Theme.text
        }
        Repeater {
            model: screen.numberChoices
            delegate: ItemDelegate {
                id: entry
                required property numberChoice modelData
                required property int index
                objectName: "number_" + index
                Layout.fillWidth: true
                contentItem: RowLayout {
                    spacing: 12
                    Icon { name: "phone"; size: 20; color: Theme.textSecondary }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            text: entry.modelData.number
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                        Label {
                            visible: text.length > 0
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                }
                onClicked: numberSheet.finish(entry.modelData.number)
            }
        }
    }

    Flickable {
        id: flick
        objectName: "airtimeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            y: 16
            x: 16
            width: Math.max(0, flick.width - 32)
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Top up any South Sudan mobile number directly from your Zarvo balance — airtime is always paid from SSP."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.grey)
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: screen.loading
                running: visible
            }
            Label {
                objectName: "airtimeLoadError"
                Layout.fillWidth: true
                visible: !screen.loading && screen.hasError
                text: screen.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
            }

            // The form.
            ColumnLayout {
                objectName: "airtimeForm"
                Layout.fillWidth: true
                visible: !screen.loading && !screen.hasError && !screen.hasResult
                spacing: 12
                Keys.onReturnPressed: event => buyButton.pressFromForm(event)
                Keys.onEnterPressed: event => buyButton.pressFromForm(event)
                Label {
                    text: "Buy Airtime"
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.text
                }
                ChoiceField {
                    Layout.fillWidth: true
                    visible: screen.agencyChoices.length > 0
                    label: "Pay From"
                    choiceName: "airtimePayFrom"
                    choices: screen.agencyChoices
                    chosenId: screen.agencyId
                    onChosen: id => screen.agencyId = id
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    LabeledField {
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        label: "Phone Number"
                        prefix: "+211 "
                        placeholderText: "929123456"
                        phone: true
                        maximumLength: 9
                        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}/ }
                        text: screen.phoneText
                        onEdited: t => screen.phoneText = t
                    }
                    OutlinedButton {
                        objectName: "contactsButton"
                        Layout.alignment: Qt.AlignBottom
                        Layout.preferredHeight: 48
                        Accessible.name: "Contacts"
                        contentItem: Icon { name: "contacts"; size: 22; color: Theme.primary }
                        onClicked: screen.pickContact()
                    }
                }
                LabeledField {
                    objectName: "airtimeAmount"
                    Layout.fillWidth: true
                    label: "Amount"
                    suffix: "SSP"
                    numeric: true
                    text: screen.amountText
                    onEdited: t => screen.amountText = t
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: screen.availableLine.length > 0
                    spacing: 8
                    Label {
                        objectName: "airtimeAvailable"
                        text: screen.availableLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    RefreshNote {
                        objectName: "airtimeRefresh"
                        refresh: screen.refresh
                    }
                }
                Label {
                    objectName: "airtimePayError"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: screen.payError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.error
                }
                ButtonSpinner {
                    id: buyButton
                    objectName: "buyAirtimeButton"
                    Layout.fillWidth: true
                    text: "Buy Airtime"
                    busy: screen.paying
                    allowed: screen.payEnabled
                    onClicked: screen.confirmAndPay()
                }
                // under the button: the warning coming into view moves nothing the user is about to press
                MoneyWarning {
                    objectName: "airtimeWarning"
                    request: screen.money
                }
                Label {
                    objectName: "airtimeNotLinked"
                    Layout.fillWidth: true
                    visible: screen.notLinked
                    text: "You're not linked to any Money Transfer Agency yet, so there's no balance to pay from."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.ink(Theme.amber)
                }
            }

            // The receipt.
            PaymentReceipt {
                objectName: "airtimeReceipt"
                Layout.fillWidth: true
                visible: !screen.loading && screen.hasResult
                title: "Airtime top-up sent"
                amountText: screen.receipt.amountText
                amountName: "airtimeReceiptAmount"
                note: screen.receipt.testMode ? "Test mode — this is a placeholder confirmation, not real airtime credit." : ""
                noteName: "testModeLine"
                anotherText: "Buy Another"
                anotherName: "buyAnotherButton"
                onAnother: {
                    screen.buyAnother()
                    KeyFocus.giveFirstFieldSoon(page)
                }
                Label {
                    objectName: "airtimeReceiptPhone"
                    text: screen.receipt.phoneLine
                    textFormat: Text.PlainText
                    color: Theme.text
                }
                Label {
                    objectName: "airtimeReceiptConfirmation"
                    visible: text.length > 0
                    text: screen.receipt.confirmationLine
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    color: Theme.text
                }
            }
        }
    }
}
