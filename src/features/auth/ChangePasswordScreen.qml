import QtQuick
import QtQuick.Layouts
import Kelda

// "/change-password": the password change form, then its confirmation.
SecurityFormPage {
    id: page
    title: "Change Password"
    onBackClicked: form.back()

    ChangePasswordScreenState { id: form }
    property alias form: form

    ColumnLayout {
        visible: !form.done
        Layout.fillWidth: true
        spacing: 16

        SecretTextField {
            label: "Current Password"
            secret: true
            text: form.currentPassword
            hidden: form.currentHidden
            onEdited: text => form.currentPassword = text
            onToggled: form.currentHidden = !form.currentHidden
        }
        SecretTextField {
            label: "New Password"
            secret: true
            text: form.newPassword
            hidden: form.newHidden
            onEdited: text => form.newPassword = text
            onToggled: form.newHidden = !form.newHidden
        }
        ErrorPanel {
            Layout.fillWidth: true
            text: form.error
        }
        SecretTextField {
            label: "Confirm New Password"
            secret: true
            text: form.confirmPassword
            hidden: form.confirmHidden
            onEdited: text => form.confirmPassword = text
            onToggled: form.confirmHidden = !form.confirmHidden
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Change Password"
            busy: form.busy
            onClicked: form.submit()
        }
    }

    FormDoneView {
        visible: form.done
        heading: "Password Changed"
        buttonText: "Change Again"
        onButtonClicked: form.reset()
    }
}
