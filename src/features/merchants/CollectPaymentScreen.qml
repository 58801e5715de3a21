import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// "/collect-payment": branch staff take a payment at the counter for a linked shop; the result
// card gives the customer the code (a QR for tickets) and prints the receipt.
ListPage {
    id: page
    pageTitle: "Collect Payment"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    CollectPaymentScreenState {
        id: screen
        onStopped: field => Qt.callLater(page.showStop, field)
    }
    // The error at the top of the view, the keyboard in the field at fault.
    function showStop(field) {
        const at = ({ merchant: picker, amount: amountField, account: accountField })[field]
        if (at) at.focusInput()
        const top = formError.mapToItem(flick.contentItem, 0, 0).y - 16
        flick.contentY = Math.max(0, Math.min(top, flick.contentHeight - flick.height))
    }
    Component.onCompleted: screen.open()

    PinConfirmDialog { pinState: screen.pinDialog }
    MoneyRetryDialog { request: screen.money }
    MoneyRetryDialog { request: screen.printMoney }

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: !screen.hasMerchants
        text: "No active merchants registered yet.\nAsk an Admin to register one first."
        textFormat: Text.PlainText
        color: Theme.textSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Flickable {
        id: flick
        objectName: "collectScroll"
        anchors.fill: parent
        visible: screen.hasMerchants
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
                Keys.onReturnPressed: event => collectButton.pressFromForm(event)
                Keys.onEnterPressed: event => collectButton.pressFromForm(event)

                SheetError { id: formError; objectName: "formError"; text: screen.formError }

                SearchableDropDown {
                    id: picker
                    objectName: "merchantPicker"
                    Layout.fillWidth: true
                    label: "Merchant *"
                    placeholderText: "Search by name or Pay ID…"
                    filterEnabled: false
                    entries: screen.hasMerchants ? screen.merchantEntries(picker.typed ? picker.searchText : "") : []
                    value: screen.selectedMerchantId.length > 0 ? screen.selectedMerchantId : null
                    onPicked: v => screen.selectMerchant(v === null ? "" : v)
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: screen.accountShown
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        LabeledField {
                            id: accountField
                            objectName: "accountField"
                            Layout.fillWidth: true
                            label: screen.accountLabel
                            text: screen.accountRef
                            onEdited: t => screen.accountRef = t
                            // with a look-up offered, Return here runs it, as its button does; it never collects
                            Keys.onReturnPressed: event => accountField.verifyFrom(event)
                            Keys.onEnterPressed: event => accountField.verifyFrom(event)
                            function verifyFrom(event) {
                                event.accepted = verifyButton.visible
                                if (event.accepted && verifyButton.enabled) verifyButton.clicked()
                            }
                        }
                        OutlinedButton {
                            id: verifyButton
                            objectName: "verifyButton"
                            Layout.alignment: Qt.AlignBottom
                            visible: screen.verifyShown
                            enabled: screen.verifyEnabled
                            text: screen.lookupRunning ? "" : "Verify"
                            onClicked: screen.lookupAccount()
                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                padding: 0
                                visible: screen.lookupRunning
                                running: visible
                            }
                        }
                    }
                    Label {
                        objectName: "verifiedName"
                        visible: text.length > 0
                        text: screen.verifiedLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.success
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    LabeledField {
                        objectName: "payerNameField"
                        Layout.fillWidth: true
                        label: "Payer Name"
                        text: screen.payerName
                        onEdited: t => screen.payerName = t
                    }
                    Label {
                        text: "Optional — leave blank for ticket sales"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
                LabeledField {
                    objectName: "payerPhoneField"
                    Layout.fillWidth: true
                    label: "Payer Phone"
                    text: screen.payerPhone
                    onEdited: t => screen.payerPhone = t
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    CurrencyField {
                        objectName: "currencyField"
                        // fixed beside the amount (its drop-down alone would make it fill)
                        Layout.fillWidth: false
                        Layout.preferredWidth: 110
                        currency: screen.currency
                        onChosen: code => screen.currency = code
                    }
                    LabeledField {
                        id: amountField
                        objectName: "amountField"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        label: "Amount *"
                        numeric: true
                        text: screen.amount
                        onEdited: t => screen.amount = t
                    }
                }
                Rectangle {
                    objectName: "commissionPreview"
                    Layout.fillWidth: true
                    visible: screen.previewCommission.length > 0
                    implicitHeight: previewColumn.implicitHeight + 24
                    radius: 8
                    color: Theme.alpha(Theme.amber, 0.12)
                    ColumnLayout {
                        id: previewColumn
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 4
                        Label {
                            text: screen.previewCommission
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                        Label {
                            text: screen.previewTotal
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.text
                        }
                    }
                }
                LabeledArea {
                    objectName: "notesField"
                    Layout.fillWidth: true
                    label: "Notes"
                    placeholderText: "e.g. Bus ticket Juba-Wau"
                    text: screen.notes
                    onEdited: t => screen.notes = t
                }
                ButtonSpinner {
                    id: collectButton
                    objectName: "collectButton"
                    Layout.fillWidth: true
                    text: "Collect Payment"
                    busy: screen.submitting
                    onClicked: screen.collect()
                }
            }

            // The result.
            CollectPaymentResult {
                objectName: "collectResult"
                Layout.fillWidth: true
                visible: screen.hasResult
                result: screen.result
            }
            ResultActionButton {
                id: printButton
                objectName: "printButton"
                Layout.fillWidth: true
                visible: screen.hasResult
                outlined: true
                iconName: "print"
                text: screen.printText
                busy: screen.printing
                allowed: screen.printEnabled
                onClicked: screen.printReceipt(page)
            }
            MoneyWarning {
                objectName: "printWarning"
                visible: screen.hasResult && screen.printMoney.unknownOutcome
                request: screen.printMoney
            }
            ResultActionButton {
                id: anotherButton
                objectName: "anotherButton"
                Layout.fillWidth: true
                visible: screen.hasResult
                // the keyboard goes on to the next thing a teller does: the receipt, if it can print
                onVisibleChanged: if (visible) KeyFocus.give(printButton.enabled ? printButton : anotherButton)
                iconName: "add"
                text: "Collect Another Payment"
                onClicked: {
                    screen.startAnother()
                    KeyFocus.giveFirstFieldSoon(page)
                }
            }
        }
    }
}
