import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// A manager's request to send cash to another branch; closes with true once sent.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: "New Supply Request"

    // the outcome is unknown: the page behind reloads to show whether it went through
    signal unknownOutcome()

    SupplyRequestSheetState {
        id: screen
        onSaved: sheet.finish(true)
        onUnknownOutcome: sheet.unknownOutcome()
    }
    MoneyRetryDialog { request: screen.money }

    SheetNote { text: "Cash leaves your branch only once the destination confirms it arrived." }
    SheetError { text: screen.error }
    SearchableDropDown {
        objectName: "supplyDestination"
        Layout.fillWidth: true
        label: "Supply To *"
        placeholderText: "Select or search branches…"
        entries: screen.destinations
        value: screen.destinationId
        onPicked: v => screen.destinationId = v
    }
    CurrencyField {
        Layout.fillWidth: true
        currency: screen.currency
        onChosen: code => screen.currency = code
    }
    LabeledField {
        objectName: "supplyAmount"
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
        objectName: "supplySave"
        Layout.fillWidth: true
        text: "Send Request"
        busy: screen.saving
        onClicked: screen.save()
    }
}
