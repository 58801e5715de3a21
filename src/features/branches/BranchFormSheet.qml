import QtQuick
import QtQuick.Layouts
import Kelda

// Adds a branch or renames one; closes with true once the server accepted.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    title: form.title

    BranchFormSheetState {
        id: form
        onSaved: sheet.finish(true)
    }

    SheetError { objectName: "branchSheetError"; text: form.error }
    LabeledField {
        objectName: "branchNameField"
        Layout.fillWidth: true
        label: "Branch Name *"
        text: form.name
        onEdited: t => form.name = t
    }
    ButtonSpinner {
        id: saveButton
        objectName: "branchSaveButton"
        Layout.fillWidth: true
        text: "Save"
        busy: form.saving
        onClicked: form.save()
    }
}
