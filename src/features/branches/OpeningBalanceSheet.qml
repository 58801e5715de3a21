import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// A branch's opening balance for one currency this month; closes with true once saved.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: screen.title

    OpeningBalanceSheetState { id: screen; onSaved: sheet.finish(true) }
    MoneyRetryDialog { request: screen.outcomes }

    SheetError { text: screen.error }
    CurrencyField {
        Layout.fillWidth: true
        currencies: screen.currencyOptions
        currency: screen.currency
        onChosen: code => screen.changeCurrency(code)
    }
    LabeledField {
        Layout.fillWidth: true
        label: screen.amountLabel
        numeric: true
        text: screen.amountText
        onEdited: t => screen.amountText = t
    }
    LabeledArea {
        Layout.fillWidth: true
        label: "Notes"
        text: screen.notesText
        onEdited: t => screen.notesText = t
    }
    ButtonSpinner {
        id: saveButton
        Layout.fillWidth: true
        text: "Save"
        busy: screen.saving
        onClicked: screen.save()
    }
}
