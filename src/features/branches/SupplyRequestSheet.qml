import QtQuick
import QtQuick.Layouts
import Kelda

// A manager's request to send cash to another branch; closes with true once sent.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    title: "New Supply Request"

    // the outcome is unknown: the page behind reloads to show whether it went through
    signal unknownOutcome()

    SupplyRequestSheetState {
        id: form
        onSaved: sheet.finish(true)
        onUnknownOutcome: sheet.unknownOutcome()
    }
    MoneyRetryDialog { request: form.money }

    SheetNote { text: "Cash leaves your branch only once the destination confirms it arrived." }
    SheetError { text: form.error }
    SearchableDropDown {
        Layout.fillWidth: true
        label: "Supply To *"
        placeholderText: "Select or search branches…"
        entries: form.destinations
        value: form.destinationId
        onPicked: v => form.destinationId = v
    }
    CurrencyField {
        Layout.fillWidth: true
        currency: form.currency
        onChosen: code => form.currency = code
    }
    LabeledField {
        Layout.fillWidth: true
        label: form.amountLabel
        numeric: true
        text: form.amountText
        onEdited: t => form.amountText = t
    }
    LabeledArea {
        Layout.fillWidth: true
        label: "Notes"
        text: form.notesText
        onEdited: t => form.notesText = t
    }
    ButtonSpinner {
        id: saveButton
        Layout.fillWidth: true
        text: "Send Request"
        busy: form.saving
        onClicked: form.save()
    }
}
