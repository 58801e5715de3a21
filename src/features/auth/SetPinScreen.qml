import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// "/set-pin": the first transaction PIN (one field) or a change of it (three fields).
SecurityFormPage {
    id: page
    title: form.title
    // the first-time form has no way back
    showBack: form.changeMode
    onBackClicked: form.back()

    SetPinScreenState { id: form }
    property alias form: form

    component PinField: SecretTextField {
        secret: true
        toggleable: false
        placeholder: "••••"
        maximumLength: 4
        digitsOnly: true
        inputMethodHints: Qt.ImhDigitsOnly
        centred: true
        letterSpacing: 12
        fontSize: 24
        input.font.bold: true
    }

    ColumnLayout {
        visible: !form.done
        Layout.fillWidth: true
        spacing: 16
        // Return in a field sets the PIN, as the button does
        Keys.onReturnPressed: event => setButton.pressFromForm(event)
        Keys.onEnterPressed: event => setButton.pressFromForm(event)

        Label {
            visible: !form.changeMode
            Layout.fillWidth: true
            text: "For your security, you'll need to enter this PIN every time you create, send, or receive a transaction — even while logged in."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        PinField {
            id: currentField
            objectName: "currentPinField"
            visible: form.changeMode
            label: "Current PIN"
            text: form.currentPin
            onEdited: text => form.currentPin = text
        }
        PinField {
            id: newField
            objectName: "newPinField"
            label: "New PIN"
            text: form.newPin
            onEdited: text => form.newPin = text
        }
        PinField {
            objectName: "confirmPinField"
            visible: form.changeMode
            label: "Confirm New PIN"
            text: form.confirmPin
            onEdited: text => form.confirmPin = text
        }
        ErrorPanel {
            Layout.fillWidth: true
            text: form.error
        }
        ButtonSpinner {
            id: setButton
            objectName: "setPinButton"
            Layout.fillWidth: true
            text: "Set PIN"
            busy: form.busy
            onClicked: form.submit()
        }
    }

    FormDoneView {
        visible: form.done
        heading: "PIN Set"
        line: "You'll be asked for this PIN every time you confirm a transaction."
        buttonText: "Change Again"
        onButtonClicked: form.reset()
    }

    Component.onCompleted: (form.changeMode ? currentField : newField).input.forceActiveFocus()
}
