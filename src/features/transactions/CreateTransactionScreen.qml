import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Transactions

// "/transactions/new": sender, recipient, destination branch, amount and commission, with the
// commission summary following every change. A refusal shows at the top of the form; when the
// form stops, the error comes into view and the keyboard goes to the field at fault.
Page {
    id: page

    CreateTransactionScreenState {
        id: screen
        objectName: "createTransactionState"
        onStopped: field => Qt.callLater(page.showStop, field)
    }
    function showStop(field) {
        const at = ({ senderName: senderNameField, recipientName: recipientNameField, destination: destinationPicker,
                      amount: amountField, commission: commissionField })[field]
        if (at) at.focusInput()
        // the error at the top of the view (the field under it shows too where the view is tall
        // enough): the reason is read first
        const top = errorPanel.mapToItem(flick.contentItem, 0, 0).y - 16
        flick.contentY = Math.max(0, Math.min(top, flick.contentHeight - flick.height))
    }
    MoneyRetryDialog { request: screen.money }
    Component.onCompleted: screen.open()

    background: Rectangle { color: Theme.pageBackground }
    header: TitleBar {
        title: "New Transfer"
        onBackClicked: screen.back()
    }

    WatermarkBackground {
        anchors.fill: parent
        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                y: 24
                x: (flick.width - width) / 2
                width: Math.max(0, Math.min(flick.width - 48, 1100))
                spacing: 12
                Keys.onReturnPressed: event => createButton.pressFromForm(event)
                Keys.onEnterPressed: event => createButton.pressFromForm(event)

                ErrorPanel {
                    id: errorPanel
                    objectName: "formError"
                    Layout.fillWidth: true
                    text: screen.error
                }

                SectionHeader { text: "Destination Branch *" }
                ProgressBar {
                    Layout.fillWidth: true
                    visible: screen.branchesLoading
                    indeterminate: true
                }
                SearchableDropDown {
                    id: destinationPicker
                    objectName: "destinationPicker"
                    Layout.fillWidth: true
                    visible: !screen.branchesLoading
                    label: "Destination Branch *"
                    placeholderText: "Select or search branches…"
                    entries: screen.destinations
                    value: screen.destinationId
                    onPicked: v => screen.destinationId = v
                }

                SectionHeader { text: "Sender" }
                LabeledField {
                    id: senderNameField
                    objectName: "senderNameField"
                    Layout.fillWidth: true
                    label: "Sender Full Name *"
                    maximumLength: screen.nameMaxLength
                    text: screen.senderName
                    onEdited: t => screen.senderName = t
                }
                LabeledField {
                    objectName: "senderPhoneField"
                    Layout.fillWidth: true
                    label: "Sender Phone"
                    phone: true
                    text: screen.senderPhone
                    onEdited: t => screen.senderPhone = t
                }

                SectionHeader { text: "Recipient" }
                LabeledField {
                    id: recipientNameField
                    objectName: "recipientNameField"
                    Layout.fillWidth: true
                    label: "Recipient Full Name *"
                    maximumLength: screen.nameMaxLength
                    text: screen.recipientName
                    onEdited: t => screen.recipientName = t
                }
                LabeledField {
                    objectName: "recipientPhoneField"
                    Layout.fillWidth: true
                    label: "Recipient Phone"
                    phone: true
                    text: screen.recipientPhone
                    onEdited: t => screen.recipientPhone = t
                }

                SectionHeader { text: "Amount" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    CurrencyField {
                        objectName: "currencyField"
                        // narrow beside the amount (its drop-down alone would make it fill)
                        Layout.fillWidth: false
                        Layout.preferredWidth: 120
                        Layout.alignment: Qt.AlignBottom
                        currency: screen.currency
                        onChosen: code => screen.currency = code
                    }
                    FormattedField {
                        id: amountField
                        objectName: "amountField"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        label: "Amount *"
                        shown: screen.amountText
                        format: (text, caret) => screen.editAmount(text, caret)
                        onCaretMoved: caret => screen.moveAmountCaret(caret)
                    }
                }
                FormattedField {
                    id: commissionField
                    objectName: "commissionField"
                    Layout.fillWidth: true
                    label: "Commission %"
                    shown: screen.commissionText
                    format: (text, caret) => screen.editCommission(text, caret)
                }
                SegmentedControl {
                    objectName: "commissionMode"
                    Layout.preferredWidth: Math.min(implicitWidth, column.width)
                    options: ["Commission on top", "Commission included"]
                    currentIndex: screen.commissionIncluded ? 1 : 0
                    onActivated: index => screen.commissionIncluded = index === 1
                }
                Rectangle {
                    objectName: "feeSummary"
                    Layout.fillWidth: true
                    visible: screen.summaryLines.length > 0
                    implicitHeight: summary.implicitHeight + 24
                    radius: 10
                    color: Theme.alpha(Theme.amber, 0.1)
                    border.width: 1
                    border.color: Theme.alpha(Theme.amber, 0.4)
                    ColumnLayout {
                        id: summary
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: 12
                        spacing: 4
                        Repeater {
                            model: screen.summaryLines
                            Label {
                                required property feeSummaryLine modelData
                                Layout.fillWidth: true
                                text: modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: modelData.error ? Theme.error : (modelData.grey ? Theme.textSecondary : Theme.text)
                                font.weight: modelData.grey ? Font.Normal : Font.Medium
                            }
                        }
                    }
                }

                LabeledArea {
                    objectName: "notesField"
                    Layout.fillWidth: true
                    label: "Notes"
                    text: screen.notes
                    onEdited: t => screen.notes = t
                }

                ButtonSpinner {
                    id: createButton
                    objectName: "createButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "Create Transfer"
                    busy: screen.submitting
                    onClicked: screen.submit()
                }
                // under the button: the warning coming into view moves nothing the user is about to press
                MoneyWarning {
                    objectName: "createWarning"
                    request: screen.money
                }
            }
        }
    }
}
