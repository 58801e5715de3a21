import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Settings

// "/settings": the profile card, the theme mode, the account and two-factor entries of the
// role, the biometric switch where supported, and the about card.
SecurityFormPage {
    id: page
    title: "Settings"
    maxWidth: 720
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    SettingsScreenState { id: screen; objectName: "settingsState" }
    property alias settings: screen

    // the profile card
    SettingsCard {
        visible: screen.hasUser
        padding: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Item {
                id: avatar
                objectName: "profileAvatar"
                implicitWidth: 64
                implicitHeight: 64
                CircleAvatarInitials {
                    anchors.fill: parent
                    radius: 32
                    name: screen.userName
                    logo: screen.logo
                }
                Rectangle {
                    visible: screen.canChangeLogo
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 24
                    height: 24
                    radius: 12
                    color: Theme.brand
                    border.width: 2
                    border.color: Theme.card
                    Icon {
                        anchors.centerIn: parent
                        visible: !screen.uploading
                        name: "photo_camera"
                        size: 13
                        color: "white"
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        padding: 0
                        visible: screen.uploading
                        running: visible
                        Material.accent: "white"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: screen.canChangeLogo && !screen.uploading
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: screen.pickAndUpload()
                }
                KeyOpener {
                    objectName: "changeLogo"
                    radius: 32
                    visible: screen.canChangeLogo
                    enabled: !screen.uploading
                    onClicked: screen.pickAndUpload()
                }
                Accessible.name: screen.canChangeLogo ? "Change logo" : ""
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(screen.userName)
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.text
                    elide: Text.ElideRight
                }
                StatusPill {
                    text: screen.roleChip
                    tone: Theme.primary
                }
            }
        }

        // a logo upload whose outcome is unknown is said on the card, also after the page was left
        WriteWarnings {
            Layout.fillWidth: true
            writes: screen.writes
            noteName: "profileRefresh"
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            implicitHeight: 1
            color: Theme.divider
        }

        Repeater {
            model: screen.infoRows
            RowLayout {
                id: info
                required property profileLine modelData
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 10
                Icon {
                    Layout.alignment: Qt.AlignVCenter
                    name: info.modelData.icon
                    size: 18
                    color: Theme.textSecondary
                }
                Label {
                    Layout.preferredWidth: 90
                    Layout.alignment: Qt.AlignVCenter
                    text: info.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.ink(Theme.grey)
                }
                Label {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: info.modelData.value
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.text
                    elide: Text.ElideRight
                }
            }
        }
    }

    SettingsSectionTitle { text: "Appearance" }
    SettingsCard {
        Repeater {
            model: screen.themeChoices
            RadioDelegate {
                id: choice
                required property themeChoice modelData
                Layout.fillWidth: true
                objectName: "theme:" + modelData.mode
                text: modelData.label
                // Tab reaches each choice, Space or Return takes it; the ring inside, as the card clips
                focusPolicy: Qt.TabFocus
                readonly property Item focusFrame: background
                // the state decides: a click asks for the mode, the binding shows it
                checkable: false
                checked: screen.themeMode === modelData.mode
                Material.accent: Theme.primary
                onClicked: screen.chooseThemeMode(modelData.mode)
                contentItem: Label {
                    leftPadding: 4
                    text: choice.text
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.text
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    SettingsSectionTitle { visible: screen.showAccount; text: "Account" }
    SettingsCard {
        visible: screen.showAccount
        SettingsEntry {
            objectName: "changePasswordEntry"
            visible: screen.showChangePassword
            iconName: "lock"
            title: "Change Password"
            onClicked: screen.openPage("/change-password")
        }
        Rectangle {
            visible: screen.showChangePassword && screen.showTransactionPin
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }
        SettingsEntry {
            visible: screen.showTransactionPin
            iconName: "pin"
            title: "Transaction PIN"
            subtitle: "Required to confirm every transaction you handle"
            onClicked: screen.openPage("/set-pin")
        }
    }

    // every role prints: the saved printer, a new choice, or forgetting it
    ReceiptPrinterEntryState { id: printer; objectName: "printerState" }
    property alias printer: printer
    SettingsSectionTitle { visible: printer.shown; text: "Printing" }
    SettingsCard {
        visible: printer.shown
        SettingsEntry {
            objectName: "receiptPrinterEntry"
            iconName: "print"
            title: "Receipt printer"
            subtitle: printer.subtitle
            enabled: !printer.busy
            onClicked: printer.choose(page)
        }
        Rectangle {
            visible: printer.hasPrinter
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }
        SettingsEntry {
            objectName: "forgetPrinterEntry"
            visible: printer.hasPrinter
            iconName: "link_off"
            title: "Forget this printer"
            subtitle: "The next print asks for a printer again"
            chevron: false
            enabled: !printer.busy
            onClicked: printer.forget()
        }
    }

    SettingsSectionTitle { text: "Two-Factor Authentication" }
    SettingsCard {
        SettingsEntry {
            iconName: "verified_user"
            title: "Two-Factor Authentication"
            subtitle: "Require a code from an authenticator app to sign in"
            onClicked: screen.openPage("/security/2fa")
        }
    }

    // only where biometrics are supported: never on this desktop, so it takes no space
    SecuritySectionState { id: security }
    SettingsSectionTitle { visible: security.supported; text: "Security" }
    SettingsCard {
        visible: security.supported
        SwitchDelegate {
            Layout.fillWidth: true
            text: "Require biometric unlock"
            checked: security.enabled
            enabled: !security.busy
            onToggled: security.toggle(checked)
            contentItem: ColumnLayout {
                spacing: 2
                Label { text: "Require biometric unlock"; textFormat: Text.PlainText; font.pixelSize: 15; color: Theme.text }
                Label {
                    text: "Fingerprint or face scan to open the app"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
        }
    }

    SettingsSectionTitle { text: "About" }
    SettingsCard {
        SettingsEntry {
            iconName: "info"
            title: "Zarvo"
            subtitle: "Keldanet"
            chevron: false
            hoverEnabled: false
            focusPolicy: Qt.NoFocus
        }
    }
}
