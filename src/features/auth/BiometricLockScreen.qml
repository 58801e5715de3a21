import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/biometric-lock": covers the window while the restored session is locked.
Rectangle {
    id: page
    color: Doors.business

    BiometricLockScreenState { id: screen }

    ResponsiveBody {
        anchors.fill: parent
        anchors.margins: 24
        maxWidth: 400

        ColumnLayout {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            AuthLogoTile {
                Layout.alignment: Qt.AlignHCenter
                size: 88
                shadow: false
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: screen.heading
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.brandText
                font.pixelSize: 24
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                text: "Unlock with your fingerprint or face to continue."
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.dimmed(Theme.brandText, 0.7, page.color)
            }

            RoundButton {
                id: unlockButton
                objectName: "unlockButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                implicitWidth: 96
                implicitHeight: 96
                enabled: !screen.attempting
                flat: true
                Accessible.name: "Unlock"
                background: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, unlockButton.down ? 0.26 : (unlockButton.hovered ? 0.2 : 0.14))
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        visible: !screen.attempting
                        name: "fingerprint"
                        color: "white"
                        size: 56
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: screen.attempting
                        running: visible
                        width: 48
                        height: 48
                        Material.accent: "white"
                    }
                }
                onClicked: screen.attempt()
            }

            Label {
                Layout.fillWidth: true
                visible: screen.failed
                text: "Authentication failed or cancelled. Tap the icon to try again."
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.inkOn(Theme.amber, Doors.business)
            }

            TextButton {
                objectName: "usePasswordButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                text: "Use password instead"
                // dimmed white: the theme's shade of it would be black on the light look
                ink: Theme.dimmed(Theme.brandText, 0.75, page.color)
                onClicked: screen.usePassword()
            }
        }
    }
}
