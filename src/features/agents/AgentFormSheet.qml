import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents
import Kelda.Auth

// Adds a staff account or edits one; closes with true once saved.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    property bool passwordHidden: true
    title: screen.title

    AgentFormSheetState { id: screen; onSaved: sheet.finish(true) }
    MoneyRetryDialog { request: screen.outcomes }

    SheetError { text: screen.error }
    SecretTextField {
        label: "Full Name *"
        text: screen.name
        enabled: screen.fieldsEditable
        onEdited: t => screen.name = t
    }
    FieldNote { text: screen.nameError; error: true }
    SecretTextField {
        label: "Phone"
        text: screen.phone
        enabled: screen.fieldsEditable
        inputMethodHints: Qt.ImhDialableCharactersOnly
        onEdited: t => screen.phone = t
    }
    FieldNote { visible: !screen.fieldsEditable; text: "Only the CEO/Admin can change this" }
    SecretTextField {
        objectName: "agentPassword"
        visible: screen.showPassword
        label: screen.passwordLabel
        text: screen.password
        secret: true
        hidden: sheet.passwordHidden
        onToggled: sheet.passwordHidden = !sheet.passwordHidden
        onEdited: t => screen.password = t
    }
    FieldNote { visible: screen.showPassword && text.length > 0; text: screen.passwordError; error: true }
    ChoiceField {
        Layout.fillWidth: true
        visible: screen.isAdmin
        label: "Role"
        choiceName: "choice:Role"
        choices: screen.roleOptions
        idKey: "value"
        nameKey: "label"
        chosenId: screen.role
        onChosen: v => screen.role = v
    }
    ChoiceField {
        Layout.fillWidth: true
        visible: screen.isAdmin
        label: "Branch"
        choiceName: "choice:Branch"
        choices: screen.branchOptions
        idKey: "value"
        nameKey: "label"
        chosenId: screen.branchId
        onChosen: v => screen.branchId = v
    }
    ButtonSpinner {
        id: saveButton
        objectName: "saveAgent"
        Layout.fillWidth: true
        text: "Save"
        busy: screen.saving
        onClicked: screen.save()
    }
}
