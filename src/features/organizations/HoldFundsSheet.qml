import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Organizations

// Holds part of a shop's balance back from its withdrawals; closes with true once saved.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    maxContentWidth: 560
    sideMargin: 20

    HoldFundsSheetState { id: screen; onSaved: sheet.finish(true) }
    MoneyRetryDialog { request: screen.outcomes }
    SheetError { text: screen.error }

    RowLayout {
        spacing: 8
        Icon { name: "lock"; size: 22; color: Theme.amber }
        Label {
            text: "Hold Funds"
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            color: Theme.text
        }
    }
    Label {
        Layout.fillWidth: true
        text: screen.intro
        textFormat: Text.PlainText
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }
    CurrencyField {
        Layout.fillWidth: true
        currencies: screen.currencyOptions
        currency: screen.currency
        onChosen: code => screen.currency = code
    }
    LabeledField {
        objectName: "holdAmount"
        Layout.fillWidth: true
        label: "Amount to Hold"
        numeric: true
        text: screen.amountText
        onEdited: t => screen.amountText = t
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Reason (optional, for your own records)"
        text: screen.reasonText
        onEdited: t => screen.reasonText = t
    }
    ButtonSpinner {
        id: saveButton
        objectName: "holdSave"
        Layout.fillWidth: true
        text: "Save"
        busy: screen.saving
        onClicked: screen.save()
    }
}
