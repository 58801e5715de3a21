import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/login/business" and "/login/shop": credentials, then the device code or the two-factor code
// when the server asks for one. On success the router leaves this page by itself.
DoorSheetPage {
    id: page
    property string door: "business"

    accent: screen.doorColor
    contentMaxWidth: 400

    LoginScreenState { id: screen; door: page.door }

    header: RowLayout {
        spacing: 14
        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.18)
            Icon { anchors.centerIn: parent; name: screen.doorIcon; color: "white"; size: 24 }
        }
        ColumnLayout {
            spacing: 2
            Label {
                text: screen.heading
                textFormat: Text.PlainText
                color: Theme.brandText
                font.pixelSize: 20
                font.bold: true
            }
            Label {
                text: screen.subheading
                textFormat: Text.PlainText
                color: Theme.dimmed(Theme.brandText, 0.8, page.color)
            }
        }
    }

    ErrorPanel {
        Layout.fillWidth: true
        text: screen.error
    }

    // credentials
    ColumnLayout {
        Layout.fillWidth: true
        visible: screen.step === "credentials"
        spacing: 12

        Label { text: "Email or Phone Number"; textFormat: Text.PlainText; color: Theme.textSecondary }
        TextField {
            id: identifierField
            objectName: "identifierField"
            Layout.fillWidth: true
            text: screen.identifier
            onTextEdited: screen.identifier = text
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            Accessible.name: "Email or Phone Number"
        }

        // Qt withholds a hidden password field's name from assistive tools: a reader hears the
        // label as the name of the group the field is in
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.name: "Password"

            Label { text: "Password"; textFormat: Text.PlainText; color: Theme.textSecondary }
            TextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                text: screen.password
                onTextEdited: screen.password = text
                echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                rightPadding: eye.width + 4
                Accessible.name: "Password"
                onAccepted: screen.submit()
                // the eye's own key, as in the other password fields: Tab passes the eye by
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F8 && event.modifiers === Qt.AltModifier) {
                        event.accepted = true
                        screen.togglePasswordHidden()
                    }
                }

                ToolButton {
                    id: eye
                    objectName: "passwordEye"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    Accessible.name: screen.passwordHidden ? "Show password" : "Hide password"
                    contentItem: Icon {
                        name: screen.passwordHidden ? "visibility" : "visibility_off"
                        color: Theme.textSecondary
                        size: 22
                    }
                    onClicked: screen.togglePasswordHidden()
                }
            }
        }

        TextButton {
            Layout.alignment: Qt.AlignRight
            text: "Forgot password?"
            tint: screen.doorColor
            onClicked: screen.openForgotPassword()
        }

        ButtonSpinner {
            objectName: "signInButton"
            Layout.fillWidth: true
            text: "Sign In"
            fill: screen.doorColor
            textColor: "white"
            busy: screen.busy
            onClicked: screen.submit()
        }

        TwoPartLink {
            lead: "New here? "
            actionText: "Register here"
            linkColor: screen.doorColor
            onClicked: screen.openSignUp()
        }
    }

    // the device code or the two-factor code: one field for both steps
    ColumnLayout {
        Layout.fillWidth: true
        visible: screen.step !== "credentials"
        spacing: 12

        NotePanel {
            visible: screen.step === "device"
            icon: "mail"
            tint: Theme.amber
            text: screen.deviceNote
        }
        NotePanel {
            visible: screen.step === "totp"
            icon: "shield"
            tint: Theme.brand
            text: "Enter the 6-digit code from your authenticator app."
        }

        Label { text: "Verification Code"; textFormat: Text.PlainText; color: Theme.textSecondary }
        TextField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            text: screen.code
            onTextEdited: screen.code = text
            maximumLength: screen.codeMaxLength
            inputMethodHints: screen.step === "device" ? Qt.ImhDigitsOnly : Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: 22
            font.letterSpacing: 6
            Accessible.name: "Verification Code"
            onAccepted: screen.submitCode()
        }
        Label {
            visible: screen.step === "totp"
            Layout.fillWidth: true
            text: "Lost your device? You can enter a backup code instead."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.textSecondary
        }

        ButtonSpinner {
            Layout.fillWidth: true
            text: "Verify"
            fill: screen.doorColor
            textColor: "white"
            busy: screen.busy
            onClicked: screen.submitCode()
        }

        TextButton {
            objectName: "backToSignIn"
            Layout.alignment: Qt.AlignHCenter
            text: "Back to sign in"
            tint: screen.doorColor
            onClicked: screen.backToSignIn()
        }
    }

    // the field of the step that shows takes the keyboard
    Connections {
        target: screen
        function onStepChanged() {
            if (screen.step === "credentials") identifierField.forceActiveFocus()
            else codeField.forceActiveFocus()
        }
    }
    Component.onCompleted: identifierField.forceActiveFocus()
    // shown again after "back" from a page over it: an e-mail typed at once goes into its field
    onVisibleChanged: if (visible) KeyFocus.giveFirstFieldSoon(page)
}
