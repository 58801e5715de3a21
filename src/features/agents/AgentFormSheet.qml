import QtQuick
import QtQuick.Layouts
import Kelda

// Adds a staff account or edits one; closes with true once saved.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: form
    property bool passwordHidden: true
    title: form.title

    AgentFormSheetState { id: form; onSaved: sheet.finish(true) }

    SheetError { text: form.error }
    SecretTextField {
        label: "Full Name *"
        text: form.name
        enabled: form.fieldsEditable
        onEdited: t => form.name = t
    }
    FieldNote { text: form.nameError; error: true }
    SecretTextField {
        label: "Phone"
        text: form.phone
        enabled: form.fieldsEditable
        inputMethodHints: Qt.ImhDialableCharactersOnly
        onEdited: t => form.phone = t
    }
    FieldNote { visible: !form.fieldsEditable; text: "Only the CEO/Admin can change this" }
    SecretTextField {
        objectName: "agentPassword"
        visible: form.showPassword
        label: form.passwordLabel
        text: form.password
        secret: true
        hidden: sheet.passwordHidden
        onToggled: sheet.passwordHidden = !sheet.passwordHidden
        onEdited: t => form.password = t
    }
    FieldNote { visible: form.showPassword && text.length > 0; text: form.passwordError; error: true }
    OptionField {
        visible: form.isAdmin
        label: "Role"
        options: form.roleOptions
        value: form.role
        onChosen: v => form.role = v
    }
    OptionField {
        visible: form.isAdmin
        label: "Branch"
        options: form.branchOptions
        value: form.branchId
        onChosen: v => form.branchId = v
    }
    ButtonSpinner {
        id: saveButton
        objectName: "saveAgent"
        Layout.fillWidth: true
        text: "Save"
        busy: form.saving
        onClicked: form.save()
    }
}
