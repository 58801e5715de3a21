import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// The shell's side bar: the organization's or shop's identity, the role's menu, the version.
Rectangle {
    id: bar
    property ShellState shell
    color: Theme.card

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0
        visible: bar.shell && bar.shell.hasUser

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12

            Rectangle {
                id: logoBox
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 10
                color: Theme.alpha(Theme.brand, 0.15)
                clip: true
                readonly property url source: bar.shell && bar.shell.logo.length > 0 ? ViewRules.logoUrl(bar.shell.logo) : ""

                Image {
                    id: logoImage
                    anchors.fill: parent
                    source: logoBox.source
                    fillMode: Image.PreserveAspectCrop
                    visible: status === Image.Ready
                    asynchronous: true
                }
                Label {
                    anchors.centerIn: parent
                    visible: logoImage.status !== Image.Ready
                    text: bar.shell ? bar.shell.initial : ""
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 18
                    color: Theme.brand
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                NameWithBadge {
                    Layout.fillWidth: true
                    text: bar.shell ? bar.shell.headerName : ""
                    verified: bar.shell ? bar.shell.verified : false
                    font.bold: true
                    font.pixelSize: 14
                    color: Theme.text
                }
                Label {
                    text: bar.shell ? bar.shell.headerSubtitle : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }

        ListView {
            id: menu
            objectName: "sidebarMenu"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: bar.shell ? bar.shell.menu : []
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: entry
                required property var modelData
                width: ListView.view.width
                height: 44
                leftPadding: 20
                rightPadding: 16
                readonly property bool active: modelData.active
                readonly property color tint: active ? Theme.brand : Theme.textSecondary

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    radius: 8
                    color: entry.active ? Theme.alpha(Theme.brand, Theme.dark ? 0.25 : 0.10)
                                        : (entry.hovered ? Theme.alpha(Theme.text, 0.05) : "transparent")
                }
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        name: entry.modelData.icon
                        size: 20
                        color: entry.active ? Theme.brand : Theme.textSecondary
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: entry.active ? Font.DemiBold : Font.Normal
                        color: entry.active ? Theme.brand : Theme.text
                    }
                    Rectangle {
                        visible: entry.modelData.badge > 0
                        Layout.preferredHeight: 20
                        Layout.preferredWidth: Math.max(20, badgeText.implicitWidth + 12)
                        radius: 10
                        color: Theme.brand
                        Label {
                            id: badgeText
                            anchors.centerIn: parent
                            text: entry.modelData.badge
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: "white"
                        }
                    }
                }
                onClicked: bar.shell.go(modelData.route)
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 12
            text: "Keldanet v1.0"
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.textSecondary
        }
    }
}
