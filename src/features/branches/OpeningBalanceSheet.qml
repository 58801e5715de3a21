import QtQuick
import QtQuick.Layouts
import Kelda

// A branch's opening balance for one currency this month; closes with true once saved.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    title: form.title

    OpeningBalanceSheetState { id: form; onSaved: sheet.finish(true) }

    SheetError { text: form.error }
    CurrencyField {
        Layout.fillWidth: true
        currencies: form.currencyOptions
        currency: form.currency
        onChosen: code => form.changeCurrency(code)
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
        text: "Save"
        busy: form.saving
        onClicked: form.save()
    }
}
