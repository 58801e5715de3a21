import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/security/2fa": two-factor sign-in with an authenticator app.
SecurityFormPage {
    id: page
    title: "Two-Factor Authentication"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    TwoFactorScreenState { id: screen }
    property alias form: screen
    Component.onCompleted: screen.open()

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
        visible: screen.loading
        running: visible
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 48
    }

    // a status that could not be loaded is never shown as "Not enabled"
    AsyncView {
        objectName: "statusError"
        visible: !screen.loading && !screen.statusKnown
        Layout.fillWidth: true
        Layout.preferredHeight: 220
        error: screen.statusError
        hasError: true
        onRetry: screen.load()
    }

    Card {
        objectName: "statusCard"
        visible: !screen.loading && screen.statusKnown
        RowLayout {
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 10
                color: Theme.alpha(screen.enabled ? Theme.green : Theme.grey, 0.15)
                Icon {
                    anchors.centerIn: parent
                    // the icon font has no outlined shield: a checked one marks "on"
                    name: screen.enabled ? "verified_user" : "shield"
                    color: screen.enabled ? Theme.green : Theme.grey
                }
            }
            ColumnLayout {
                spacing: 2
                Heading { text: "Two-Factor Authentication" }
                Grey { text: screen.statusText }
            }
        }
        Grey {
            visible: screen.enabled
            text: screen.remainingText
        }
        OutlinedButton {
            visible: screen.enabled && screen.showStatusAction
            Layout.fillWidth: true
            text: "Disable Two-Factor Authentication"
            onClicked: screen.openDisable()
        }
        ButtonSpinner {
            visible: !screen.enabled && screen.showStatusAction
            Layout.fillWidth: true
            text: "Enable Two-Factor Authentication"
            onClicked: screen.startEnable()
        }
    }

    Card {
        visible: !screen.loading && screen.step === "enableScan"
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
                text: screen.provisioningUrl
            }
        }
        Grey { text: "Can't scan? Enter this key manually:" }
        // the key opens the account: it goes to the clipboard only marked secret, through the
        // button, never as a selection copied unmarked
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "setupKey"
                Layout.fillWidth: true
                text: screen.secret
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: 15
                color: Theme.text
            }
            ToolButton {
                objectName: "copySetupKey"
                Accessible.name: "Copy"
                visible: screen.secret.length > 0
                contentItem: Icon { name: "content_copy"; size: 20; color: Theme.primary }
                onClicked: screen.copySecret()
            }
        }
        RedText { text: screen.error }
        SecretTextField {
            label: "Enter the 6-digit code to confirm"
            text: screen.enableCode
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            centred: true
            letterSpacing: 8
            fontSize: 20
            onEdited: text => screen.enableCode = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                Layout.fillWidth: true
                text: "Cancel"
                onClicked: screen.cancel()
            }
            ButtonSpinner {
                Layout.fillWidth: true
                text: "Verify & Enable"
                busy: screen.enabling
                onClicked: screen.confirmEnable()
            }
        }
    }

    Card {
        visible: !screen.loading && screen.step === "enableBackupCodes"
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
                    model: screen.backupCodes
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
            onClicked: screen.copyBackupCodes()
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
            onClicked: screen.finishEnable()
        }
    }

    Card {
        visible: !screen.loading && screen.step === "disable"
        Heading { text: "Disable Two-Factor Authentication" }
        Grey { text: "Confirm your password and a code to turn this off." }
        RedText { text: screen.error }
        SecretTextField {
            label: "Password"
            secret: true
            toggleable: false
            text: screen.password
            onEdited: text => screen.password = text
        }
        SecretTextField {
            label: "Authenticator or backup code"
            monospace: true
            text: screen.disableCode
            onEdited: text => screen.disableCode = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                Layout.fillWidth: true
                text: "Cancel"
                onClicked: screen.cancel()
            }
            ButtonSpinner {
                Layout.fillWidth: true
                text: "Disable"
                fill: Theme.red
                busy: screen.disabling
                onClicked: screen.submitDisable()
            }
        }
    }
}
