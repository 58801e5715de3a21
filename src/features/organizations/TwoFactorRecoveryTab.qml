import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Organizations

// The "2FA Recovery" tab: find an account by e-mail and turn its two-factor sign-in off.
// Made afresh each time the tab is shown.
Item {
    id: tab
    readonly property alias state: screen

    TwoFactorRecoveryTabState { id: screen }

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
                        placeholderTextColor: Theme.placeholder
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: screen.email
                        onTextEdited: screen.email = text
                        onAccepted: screen.search()
                    }
                    Button {
                        objectName: "recoverySearch"
                        enabled: !screen.searching
                        implicitWidth: 52
                        implicitHeight: 44
                        Accessible.name: "Search"
                        onClicked: screen.search()
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                visible: !screen.searching
                                name: "search"
                                size: 22
                                color: Theme.brandText
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                visible: screen.searching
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
                visible: screen.notFound
                text: "No account found with that email."
                textFormat: Text.PlainText
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
            }

            ListCard {
                Layout.fillWidth: true
                visible: screen.hasResult
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(screen.result.name)
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.text
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: screen.result.email
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: screen.result.details
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: screen.result.statusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: screen.result.totpEnabled ? Theme.text : Theme.textSecondary
                }
                // a recovery whose outcome is unknown is said on the card it names
                WriteWarnings {
                    Layout.fillWidth: true
                    writes: screen.writes
                    noteName: "recoveryRefresh"
                }
                ButtonSpinner {
                    Layout.fillWidth: true
                    visible: screen.result.totpEnabled
                    text: "Disable Two-Factor Authentication"
                    fill: Theme.red
                    busy: screen.disabling
                    onClicked: screen.disable()
                }
            }
        }
    }
}
