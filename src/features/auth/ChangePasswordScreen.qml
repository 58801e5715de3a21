import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/change-password": the password change form, then its confirmation.
SecurityFormPage {
    id: page
    title: "Change Password"
    onBackClicked: screen.back()

    ChangePasswordScreenState { id: screen }
    property alias form: screen

    ColumnLayout {
        visible: !screen.done
        Layout.fillWidth: true
        spacing: 16

        SecretTextField {
            label: "Current Password"
            secret: true
            text: screen.currentPassword
            hidden: screen.currentHidden
            onEdited: text => screen.currentPassword = text
            onToggled: screen.currentHidden = !screen.currentHidden
        }
        SecretTextField {
            label: "New Password"
            secret: true
            text: screen.newPassword
            hidden: screen.newHidden
            onEdited: text => screen.newPassword = text
            onToggled: screen.newHidden = !screen.newHidden
        }
        ErrorPanel {
            Layout.fillWidth: true
            text: screen.error
        }
        SecretTextField {
            label: "Confirm New Password"
            secret: true
            text: screen.confirmPassword
            hidden: screen.confirmHidden
            onEdited: text => screen.confirmPassword = text
            onToggled: screen.confirmHidden = !screen.confirmHidden
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Change Password"
            busy: screen.busy
            onClicked: screen.submit()
        }
    }

    FormDoneView {
        visible: screen.done
        heading: "Password Changed"
        buttonText: "Change Again"
        onButtonClicked: screen.reset()
    }
}
