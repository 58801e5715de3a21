import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// A manager records an expense of their branch; closes with true once recorded.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: "Record Expense"

    // the outcome is unknown: the page behind reloads to show whether it went through
    signal unknownOutcome()

    ExpenseFormSheetState {
        id: screen
        onSaved: sheet.finish(true)
        onUnknownOutcome: sheet.unknownOutcome()
    }
    MoneyRetryDialog { request: screen.money }

    SheetNote { text: "Deducted from your branch's balance immediately." }
    SheetError { text: screen.error }
    CurrencyField {
        Layout.fillWidth: true
        currency: screen.currency
        onChosen: code => screen.currency = code
    }
    LabeledField {
        objectName: "expenseAmount"
        Layout.fillWidth: true
        label: screen.amountLabel
        numeric: true
        text: screen.amountText
        onEdited: t => screen.amountText = t
    }
    LabeledArea {
        objectName: "expenseDescription"
        Layout.fillWidth: true
        label: "Description"
        placeholderText: "e.g. Fuel for delivery"
        text: screen.description
        onEdited: t => screen.description = t
    }
    ButtonSpinner {
        id: saveButton
        objectName: "expenseSave"
        Layout.fillWidth: true
        text: "Record Expense"
        busy: screen.saving
        onClicked: screen.save()
    }
}
