import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// "/transactions/new": sender, recipient, destination branch, amount and commission, with the
// commission summary following every change. A refusal shows at the top of the form; when the
// form stops, the error comes into view and the keyboard goes to the field at fault.
Page {
    id: page

    CreateTransactionScreenState {
        id: form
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
    MoneyRetryDialog { request: form.money }
    Component.onCompleted: form.open()

    background: Rectangle { color: Theme.pageBackground }
    header: TitleBar {
        title: "New Transfer"
        onBackClicked: form.back()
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
                    text: form.error
                }

                SectionHeader { text: "Destination Branch *" }
                ProgressBar {
                    Layout.fillWidth: true
                    visible: form.branchesLoading
                    indeterminate: true
                }
                SearchableDropDown {
                    id: destinationPicker
                    objectName: "destinationPicker"
                    Layout.fillWidth: true
                    visible: !form.branchesLoading
                    label: "Destination Branch *"
                    placeholderText: "Select or search branches…"
                    entries: form.destinations
                    value: form.destinationId
                    onPicked: v => form.destinationId = v
                }

                SectionHeader { text: "Sender" }
                LabeledField {
                    id: senderNameField
                    objectName: "senderNameField"
                    Layout.fillWidth: true
                    label: "Sender Full Name *"
                    text: form.senderName
                    onEdited: t => form.senderName = t
                }
                LabeledField {
                    objectName: "senderPhoneField"
                    Layout.fillWidth: true
                    label: "Sender Phone"
                    phone: true
                    text: form.senderPhone
                    onEdited: t => form.senderPhone = t
                }

                SectionHeader { text: "Recipient" }
                LabeledField {
                    id: recipientNameField
                    objectName: "recipientNameField"
                    Layout.fillWidth: true
                    label: "Recipient Full Name *"
                    text: form.recipientName
                    onEdited: t => form.recipientName = t
                }
                LabeledField {
                    objectName: "recipientPhoneField"
                    Layout.fillWidth: true
                    label: "Recipient Phone"
                    phone: true
                    text: form.recipientPhone
                    onEdited: t => form.recipientPhone = t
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
                        currency: form.currency
                        onChosen: code => form.currency = code
                    }
                    FormattedField {
                        id: amountField
                        objectName: "amountField"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        label: "Amount *"
                        shown: form.amountText
                        format: (text, caret) => form.editAmount(text, caret)
                        onCaretMoved: caret => form.moveAmountCaret(caret)
                    }
                }
                FormattedField {
                    id: commissionField
                    objectName: "commissionField"
                    Layout.fillWidth: true
                    label: "Commission %"
                    shown: form.commissionText
                    format: (text, caret) => form.editCommission(text, caret)
                }
                SegmentedControl {
                    objectName: "commissionMode"
                    Layout.preferredWidth: Math.min(implicitWidth, column.width)
                    options: ["Commission on top", "Commission included"]
                    currentIndex: form.commissionIncluded ? 1 : 0
                    onActivated: index => form.commissionIncluded = index === 1
                }
                Rectangle {
                    objectName: "feeSummary"
                    Layout.fillWidth: true
                    visible: form.summaryLines.length > 0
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
                            model: form.summaryLines
                            Label {
                                required property var modelData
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
                    text: form.notes
                    onEdited: t => form.notes = t
                }

                ButtonSpinner {
                    id: createButton
                    objectName: "createButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "Create Transfer"
                    busy: form.submitting
                    onClicked: form.submit()
                }
            }
        }
    }
}
