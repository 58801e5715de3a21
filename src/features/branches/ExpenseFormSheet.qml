import QtQuick
import QtQuick.Layouts
import Kelda

// A manager records an expense of their branch; closes with true once recorded.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    title: "Record Expense"

    // the outcome is unknown: the page behind reloads to show whether it went through
    signal unknownOutcome()

    ExpenseFormSheetState {
        id: form
        onSaved: sheet.finish(true)
        onUnknownOutcome: sheet.unknownOutcome()
    }
    MoneyRetryDialog { request: form.money }

    SheetNote { text: "Deducted from your branch's balance immediately." }
    SheetError { text: form.error }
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
        label: "Description"
        placeholderText: "e.g. Fuel for delivery"
        text: form.description
        onEdited: t => form.description = t
    }
    ButtonSpinner {
        id: saveButton
        Layout.fillWidth: true
        text: "Record Expense"
        busy: form.saving
        onClicked: form.save()
    }
}
