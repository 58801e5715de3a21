import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// The "2FA Recovery" tab: find an account by e-mail and turn its two-factor sign-in off.
// Made afresh each time the tab is shown.
Item {
    id: tab
    readonly property alias state: recovery

    TwoFactorRecoveryTabState { id: recovery }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            ListCard {
                Layout.fillWidth: true
                RowLayout {
                    spacing: 8
                    Icon { name: "lock"; size: 22; color: Theme.primary }
                    Label {
                        text: "2FA Recovery"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        color: Theme.text
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Look up any account by email and turn off their two-factor authentication — for when they've lost their device and backup codes, and have no one else who can do it for them."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    TextField {
                        objectName: "recoveryEmail"
                        Layout.fillWidth: true
                        placeholderText: "user@example.com"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: recovery.email
                        onTextEdited: recovery.email = text
                        onAccepted: recovery.search()
                    }
                    Button {
                        objectName: "recoverySearch"
                        enabled: !recovery.searching
                        implicitWidth: 52
                        implicitHeight: 44
                        Accessible.name: "Search"
                        onClicked: recovery.search()
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                visible: !recovery.searching
                                name: "search"
                                size: 22
                                color: Theme.brandText
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                visible: recovery.searching
                                running: visible
                                width: 20
                                height: 20
                                padding: 0
                            }
                        }
                        background: Rectangle {
                            radius: 8
                            color: parent.enabled ? Theme.brand : Theme.alpha(Theme.brand, 0.4)
                        }
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                visible: recovery.notFound
                text: "No account found with that email."
                textFormat: Text.PlainText
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
            }

            ListCard {
                Layout.fillWidth: true
                visible: recovery.hasResult
                Label {
                    Layout.fillWidth: true
                    text: recovery.result.name || ""
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.text
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: recovery.result.email || ""
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: recovery.result.details || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: recovery.result.statusText || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: recovery.result.totpEnabled ? Theme.text : Theme.textSecondary
                }
                ButtonSpinner {
                    Layout.fillWidth: true
                    visible: recovery.result.totpEnabled === true
                    text: "Disable Two-Factor Authentication"
                    fill: Theme.red
                    busy: recovery.disabling
                    onClicked: recovery.disable()
                }
            }
        }
    }
}
