import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/set-pin": the first transaction PIN (one field) or a change of it (three fields).
SecurityFormPage {
    id: page
    title: screen.title
    // the first-time form has no way back
    showBack: screen.changeMode
    onBackClicked: screen.back()

    SetPinScreenState { id: screen }
    property alias form: screen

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
        visible: !screen.done
        Layout.fillWidth: true
        spacing: 16
        // Return in a field sets the PIN, as the button does
        Keys.onReturnPressed: event => setButton.pressFromForm(event)
        Keys.onEnterPressed: event => setButton.pressFromForm(event)

        Label {
            visible: !screen.changeMode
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
            visible: screen.changeMode
            label: "Current PIN"
            text: screen.currentPin
            onEdited: text => screen.currentPin = text
        }
        PinField {
            id: newField
            objectName: "newPinField"
            label: "New PIN"
            text: screen.newPin
            onEdited: text => screen.newPin = text
        }
        PinField {
            objectName: "confirmPinField"
            visible: screen.changeMode
            label: "Confirm New PIN"
            text: screen.confirmPin
            onEdited: text => screen.confirmPin = text
        }
        ErrorPanel {
            Layout.fillWidth: true
            text: screen.error
        }
        ButtonSpinner {
            id: setButton
            objectName: "setPinButton"
            Layout.fillWidth: true
            text: "Set PIN"
            busy: screen.busy
            onClicked: screen.submit()
        }
    }

    FormDoneView {
        visible: screen.done
        heading: "PIN Set"
        line: "You'll be asked for this PIN every time you confirm a transaction."
        buttonText: "Change Again"
        onButtonClicked: screen.reset()
    }

    Component.onCompleted: (screen.changeMode ? currentField : newField).input.forceActiveFocus()
}
