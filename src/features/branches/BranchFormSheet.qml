import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// Adds a branch or renames one; closes with true once the server accepted.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: screen.title

    BranchFormSheetState {
        id: screen
        onSaved: sheet.finish(true)
    }
    MoneyRetryDialog { request: screen.outcomes }

    SheetError { objectName: "branchSheetError"; text: screen.error }
    LabeledField {
        objectName: "branchNameField"
        Layout.fillWidth: true
        label: "Branch Name *"
        text: screen.name
        onEdited: t => screen.name = t
    }
    ButtonSpinner {
        id: saveButton
        objectName: "branchSaveButton"
        Layout.fillWidth: true
        text: "Save"
        busy: screen.saving
        onClicked: screen.save()
    }
}
