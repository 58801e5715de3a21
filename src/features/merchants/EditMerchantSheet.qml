import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A linked shop's commission rate and active flag; closes with true once the server accepted.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    title: form.title

    EditMerchantSheetState {
        id: form
        onSaved: sheet.finish(true)
    }

    SheetError { text: form.error }
    LabeledField {
        objectName: "editCommission"
        Layout.fillWidth: true
        label: "Commission Rate (%)"
        numeric: true
        text: form.commission
        onEdited: t => form.commission = t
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
            checked: form.isActive
            onToggled: form.isActive = checked
        }
    }
    ButtonSpinner {
        id: saveButton
        objectName: "editSave"
        Layout.fillWidth: true
        text: "Save"
        busy: form.saving
        onClicked: form.save()
    }
}
