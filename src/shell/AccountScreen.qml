import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shell

// "/account": the signed-in user, the role's whole menu as rows that stack their pages,
// settings and sign-out. Empty without a signed-in user.
Rectangle {
    id: page
    color: Theme.pageBackground

    AccountScreenState {
        id: screen
        objectName: "accountState"
        unreadCount: App.unreadChatCount
    }

    TitleBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Account"
        showBack: App.router.canPop
        onBackClicked: App.router.pop()
    }

    WatermarkBackground {
        anchors.fill: parent
        anchors.topMargin: bar.height

        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ResponsiveBody {
                width: flick.width
                height: flick.contentHeight

                ColumnLayout {
                    id: body
                    visible: screen.hasUser
                    y: 24
                    x: 16
                    width: parent.width - 32
                    spacing: 16

                    // profile
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: profile.implicitHeight + 32
                        radius: 12
                        color: Theme.card
                        border.color: Theme.cardBorder
                        RowLayout {
                            id: profile
                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 16
                            CircleAvatarInitials {
                                name: screen.userName
                                logo: screen.logo
                                radius: 26
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Label {
                                    Layout.fillWidth: true
                                    text: Format.shownName(screen.userName)
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    font.pixelSize: 17
                                    color: Theme.text
                                    elide: Text.ElideRight
                                }
                                NameWithBadge {
                                    Layout.fillWidth: true
                                    visible: screen.headerName.length > 0
                                    text: Format.shownName(screen.headerName)
                                    verified: screen.verified
                                    color: Theme.textSecondary
                                }
                            }
                        }
                    }

                    // the role's menu, then settings
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: rows.implicitHeight
                        radius: 12
                        color: Theme.card
                        border.color: Theme.cardBorder
                        clip: true
                        ColumnLayout {
                            id: rows
                            width: parent.width
                            spacing: 0
                            Repeater {
                                model: screen.menu
                                AccountRow {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    iconName: modelData.icon
                                    label: modelData.label
                                    badge: modelData.badge
                                    onClicked: screen.push(modelData.route)
                                }
                            }
                            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
                            AccountRow {
                                Layout.fillWidth: true
                                iconName: "settings"
                                label: "Settings"
                                onClicked: screen.openSettings()
                            }
                        }
                    }

                    // sign-out
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: signOut.implicitHeight
                        radius: 12
                        color: Theme.card
                        border.color: Theme.cardBorder
                        clip: true
                        AccountRow {
                            id: signOut
                            width: parent.width
                            iconName: "logout"
                            label: "Sign Out"
                            tint: Theme.red
                            iconTint: Theme.red
                            showArrow: false
                            onClicked: screen.signOut()
                        }
                    }
                }
            }
        }
    }
}
