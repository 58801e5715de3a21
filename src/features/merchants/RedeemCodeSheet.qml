import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// The payout of a withdrawal code from a shop's page; staff confirm it with their PIN. Closes
// with true once the server paid it out.
BottomSheet {
    id: sheet
    readonly property alias state: screen
    // the payout's outcome is unknown: the page behind reloads to show whether it went through
    signal unknownOutcome()
    title: "Redeem Withdrawal Code"
    submitButton: saveButton

    RedeemCodeSheetState {
        id: screen
        onSaved: sheet.finish(true)
        onUnknownOutcome: sheet.unknownOutcome()
    }

    PinConfirmDialog { pinState: screen.pinDialog }
    MoneyRetryDialog { request: screen.money }

    SheetNote { text: "Enter the code the business gave you to complete their withdrawal." }
    SheetError { objectName: "redeemSheetError"; text: screen.error }
    WithdrawalCodeField {
        objectName: "redeemSheetCode"
        text: screen.code
        onEdited: t => screen.code = t
    }
    PayingOutFromBox { branchName: screen.payingFrom }
    ButtonSpinner {
        id: saveButton
        objectName: "redeemSheetSave"
        Layout.fillWidth: true
        text: "Redeem"
        busy: screen.saving
        onClicked: screen.save()
    }
}
