import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/forgot-password/business" and "/forgot-password/shop": a new password with an e-mailed code.
SecurityFormPage {
    id: page
    property string door: "business"
    title: "Forgot Password"
    barColor: Theme.solid(screen.accent)
    barText: Theme.brandText
    maxWidth: 440
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    ForgotPasswordScreenState { id: screen; door: page.door }
    // the e-mail typed at once goes into its field
    Component.onCompleted: KeyFocus.giveFirstFieldSoon(page)
    onVisibleChanged: if (visible) KeyFocus.giveFirstFieldSoon(page)
    property alias form: screen

    component Grey: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
    }
    component RedText: Label {
        Layout.fillWidth: true
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.error
    }

    // e-mail step
    ColumnLayout {
        visible: screen.step === "email"
        Layout.fillWidth: true
        spacing: 16
        Grey { text: "Enter your account email and we'll send you a code to reset your password." }
        SecretTextField {
            label: "Email"
            text: screen.email
            inputMethodHints: Qt.ImhEmailCharactersOnly
            onEdited: text => screen.email = text
            onAccepted: screen.requestCode(false)
        }
        RedText { text: screen.error }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Send Reset Code"
            fill: screen.accent
            busy: screen.busy
            onClicked: screen.requestCode(false)
        }
    }

    // reset step
    ColumnLayout {
        visible: screen.step === "reset"
        Layout.fillWidth: true
        spacing: 16
        Grey { text: screen.resetIntro }
        Rectangle {
            visible: screen.note.length > 0
            Layout.fillWidth: true
            implicitHeight: noteLabel.implicitHeight + 24
            radius: 10
            color: Theme.alpha(Theme.brand, 0.08)
            border.width: 1
            border.color: Theme.alpha(Theme.brand, 0.45)
            Label {
                id: noteLabel
                anchors.fill: parent
                anchors.margins: 12
                text: screen.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.brand)
            }
        }
        SecretTextField {
            label: "Reset Code"
            text: screen.code
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            centred: true
            letterSpacing: 8
            fontSize: 22
            onEdited: text => screen.code = text
        }
        Button {
            Layout.alignment: Qt.AlignRight
            flat: true
            text: screen.resendLabel
            enabled: screen.resendEnabled
            font.pixelSize: 13
            onClicked: screen.requestCode(true)
        }
        SecretTextField {
            label: "New Password"
            hint: "Min 8 chars, upper + lower + number + special char"
            secret: true
            text: screen.newPassword
            hidden: screen.passwordsHidden
            onEdited: text => screen.newPassword = text
            onToggled: screen.passwordsHidden = !screen.passwordsHidden
        }
        // hidden and shown by the eye of "New Password"; no eye of its own
        SecretTextField {
            label: "Confirm Password"
            secret: true
            toggleable: false
            text: screen.confirmPassword
            hidden: screen.passwordsHidden
            onEdited: text => screen.confirmPassword = text
            onAccepted: screen.submitReset()
        }
        RedText { text: screen.error }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Reset Password"
            fill: screen.accent
            busy: screen.busy
            onClicked: screen.submitReset()
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: "Use a different email"
            onClicked: screen.useDifferentEmail()
        }
    }

    // done step
    ColumnLayout {
        visible: screen.step === "done"
        Layout.fillWidth: true
        spacing: 16
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: doneRow.implicitHeight + 28
            radius: 10
            color: Theme.alpha(Theme.green, 0.12)
            RowLayout {
                id: doneRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10
                Icon { name: "check_circle"; color: Theme.success }
                Label {
                    Layout.fillWidth: true
                    text: "Password reset. You can now sign in with your new password."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.success
                }
            }
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Back to Sign In"
            fill: screen.accent
            onClicked: screen.backToSignIn()
        }
    }
}
