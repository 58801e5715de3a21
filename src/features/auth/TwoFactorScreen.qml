import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// "/security/2fa": two-factor sign-in with an authenticator app.
SecurityFormPage {
    id: page
    title: "Two-Factor Authentication"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    TwoFactorScreenState { id: form }
    property alias form: form

    component Card: Rectangle {
        default property alias content: cardColumn.data
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 40
        radius: 16
        color: Theme.card
        border.width: 1
        border.color: Theme.cardBorder
        ColumnLayout {
            id: cardColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 12
        }
    }
    component Heading: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 17
        font.bold: true
        color: Theme.text
    }
    component Grey: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Theme.textSecondary
    }
    component RedText: Label {
        Layout.fillWidth: true
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.error
    }

    BusyIndicator {
        visible: form.loading
        running: visible
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 48
    }

    // a status that could not be loaded is never shown as "Not enabled"
    AsyncView {
        objectName: "statusError"
        visible: !form.loading && !form.statusKnown
        Layout.fillWidth: true
        Layout.preferredHeight: 220
        error: form.statusError
        hasError: true
        onRetry: form.load()
    }

    Card {
        objectName: "statusCard"
        visible: !form.loading && form.statusKnown
        RowLayout {
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 10
                color: Theme.alpha(form.enabled ? Theme.green : Theme.grey, 0.15)
                Icon {
                    anchors.centerIn: parent
                    // the icon font has no outlined shield: a checked one marks "on"
                    name: form.enabled ? "verified_user" : "shield"
                    color: form.enabled ? Theme.green : Theme.grey
                }
            }
            ColumnLayout {
                spacing: 2
                Heading { text: "Two-Factor Authentication" }
                Grey { text: form.statusText }
            }
        }
        Grey {
            visible: form.enabled
            text: form.remainingText
        }
        OutlinedButton {
            visible: form.enabled && form.showStatusAction
            Layout.fillWidth: true
            text: "Disable Two-Factor Authentication"
            onClicked: form.openDisable()
        }
        ButtonSpinner {
            visible: !form.enabled && form.showStatusAction
            Layout.fillWidth: true
            text: "Enable Two-Factor Authentication"
            onClicked: form.startEnable()
        }
    }

    Card {
        visible: !form.loading && form.step === "enableScan"
        Heading { text: "Scan with your authenticator app" }
        Grey { text: "Google Authenticator, Authy, or any other TOTP app." }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 216
            height: 216
            color: "white"
            radius: 8
            QrCodeView {
                anchors.centerIn: parent
                width: 200
                height: 200
                text: form.provisioningUrl
            }
        }
        Grey { text: "Can't scan? Enter this key manually:" }
        TextEdit {
            Layout.fillWidth: true
            text: form.secret
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: 15
            color: Theme.text
        }
        RedText { text: form.error }
        SecretTextField {
            label: "Enter the 6-digit code to confirm"
            text: form.enableCode
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            centred: true
            letterSpacing: 8
            fontSize: 20
            onEdited: text => form.enableCode = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                Layout.fillWidth: true
                text: "Cancel"
                onClicked: form.cancel()
            }
            ButtonSpinner {
                Layout.fillWidth: true
                text: "Verify & Enable"
                busy: form.enabling
                onClicked: form.confirmEnable()
            }
        }
    }

    Card {
        visible: !form.loading && form.step === "enableBackupCodes"
        Heading { text: "Save your backup codes" }
        Grey { text: "Two-factor authentication is now on. If you lose your device, each of these codes can be used once instead of your authenticator code — save them somewhere safe." }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: codes.implicitHeight + 24
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Theme.divider
            Flow {
                id: codes
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 4
                Repeater {
                    model: form.backupCodes
                    Label {
                        required property string modelData
                        width: 120
                        text: modelData
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 15
                        color: Theme.text
                    }
                }
            }
        }
        OutlinedButton {
            id: copyAll
            Layout.fillWidth: true
            text: "Copy all"
            onClicked: form.copyBackupCodes()
            contentItem: Item {
                implicitWidth: copyRow.implicitWidth
                implicitHeight: copyRow.implicitHeight
                Row {
                    id: copyRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon { name: "content_copy"; size: 18; color: Theme.ink(copyAll.tint); anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: copyAll.text
                        textFormat: Text.PlainText
                        font: copyAll.font
                        color: Theme.ink(copyAll.tint)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "I've saved these codes"
            onClicked: form.finishEnable()
        }
    }

    Card {
        visible: !form.loading && form.step === "disable"
        Heading { text: "Disable Two-Factor Authentication" }
        Grey { text: "Confirm your password and a code to turn this off." }
        RedText { text: form.error }
        SecretTextField {
            label: "Password"
            secret: true
            toggleable: false
            text: form.password
            onEdited: text => form.password = text
        }
        SecretTextField {
            label: "Authenticator or backup code"
            monospace: true
            text: form.disableCode
            onEdited: text => form.disableCode = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                Layout.fillWidth: true
                text: "Cancel"
                onClicked: form.cancel()
            }
            ButtonSpinner {
                Layout.fillWidth: true
                text: "Disable"
                fill: Theme.red
                busy: form.disabling
                onClicked: form.submitDisable()
            }
        }
    }
}
