import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// A linked shop's commission rate and active flag; closes with true once the server accepted.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: screen.title

    EditMerchantSheetState {
        id: screen
        onSaved: sheet.finish(true)
    }
    MoneyRetryDialog { request: screen.outcomes }

    SheetError { text: screen.error }
    LabeledField {
        objectName: "editCommission"
        Layout.fillWidth: true
        label: "Commission Rate (%)"
        numeric: true
        text: screen.commission
        onEdited: t => screen.commission = t
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: "Active"
            color: Theme.text
        }
        Switch {
            objectName: "editActive"
            checked: screen.isActive
            onToggled: screen.isActive = checked
        }
    }
    ButtonSpinner {
        id: saveButton
        objectName: "editSave"
        Layout.fillWidth: true
        text: "Save"
        busy: screen.saving
        onClicked: screen.save()
    }
}
