import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shell

// The shell's top bar: the connection label and the signed-in user with the user menu.
Rectangle {
    id: bar
    property ShellState shell
    color: Theme.card

    function takeFocus() { userBlock.forceActiveFocus(Qt.TabFocusReason) }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        spacing: 6
        visible: bar.shell && bar.shell.hasUser

        Icon {
            name: bar.shell && !bar.shell.online ? "wifi_off" : "wifi"
            size: 18
            color: bar.shell && !bar.shell.online ? Theme.grey : Theme.green
        }
        Label {
            objectName: "connectionLabel"
            text: bar.shell ? bar.shell.connectionText : ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: bar.shell && !bar.shell.online ? Theme.ink(Theme.grey) : Theme.ink(Theme.green)
        }
        Item { Layout.fillWidth: true }

        ItemDelegate {
            id: userBlock
            objectName: "userBlock"
            Layout.fillHeight: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            leftPadding: 8
            rightPadding: 4
            // a Tab stop of the shell; Return, Space or Down opens the menu
            focusPolicy: Qt.TabFocus
            // read as the user it shows, and as a button that opens a menu (its arrow)
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: Format.shownName(bar.shell ? bar.shell.userName : "")
            Accessible.description: bar.shell ? [bar.shell.secondLine, bar.shell.roleText].filter(t => t.length > 0).join(", ") : ""
            Keys.onDownPressed: userMenu.open()
            background: Rectangle {
                radius: 8
                color: userBlock.hovered ? Theme.alpha(Theme.text, 0.05) : "transparent"
            }
            contentItem: RowLayout {
                spacing: 10
                CircleAvatarInitials {
                    name: bar.shell ? bar.shell.userName : ""
                    logo: bar.shell ? bar.shell.logo : ""
                    radius: 15
                }
                ColumnLayout {
                    spacing: 0
                    Label {
                        text: Format.shownName(bar.shell ? bar.shell.userName : "")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.text
                        elide: Text.ElideRight
                        Layout.maximumWidth: 220
                    }
                    Label {
                        visible: text.length > 0
                        text: bar.shell ? bar.shell.secondLine : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        Layout.maximumWidth: 220
                    }
                }
                Rectangle {
                    Layout.preferredHeight: 20
                    Layout.preferredWidth: pillText.implicitWidth + 16
                    radius: 10
                    color: bar.shell ? Theme.alpha(bar.shell.roleColour, Theme.dark ? 0.20 : 0.12) : "transparent"
                    Label {
                        id: pillText
                        anchors.centerIn: parent
                        text: bar.shell ? bar.shell.roleText : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: bar.shell ? Theme.ink(bar.shell.roleColour) : Theme.text
                    }
                }
                Icon { name: "arrow_drop_down"; size: 22; color: Theme.textSecondary }
            }
            onClicked: userMenu.open()

            Menu {
                id: userMenu
                objectName: "userMenu"
                y: 44
                x: userBlock.width - width
                MenuItem {
                    text: "Settings"
                    onTriggered: bar.shell.openSettings()
                }
                MenuItem {
                    id: signOut
                    text: "Sign Out"
                    contentItem: Label {
                        text: signOut.text
                        textFormat: Text.PlainText
                        color: Theme.ink(Theme.red)
                        leftPadding: 0
                        verticalAlignment: Text.AlignVCenter
                    }
                    onTriggered: bar.shell.signOut()
                }
            }
        }
    }
}
