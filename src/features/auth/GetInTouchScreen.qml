import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/get-in-touch": how to reach the operator, each way opened by the system's default handler.
Rectangle {
    id: page
    color: Theme.pageBackground

    GetInTouchScreenState { id: screen }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.topBar

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 8
            ToolButton {
                visible: App.router ? App.router.canPop : false
                Accessible.name: "Back"
                contentItem: Icon { name: "arrow_back"; color: Theme.topBarText; size: 24 }
                onClicked: App.router.pop()
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                text: "Get in Touch"
                textFormat: Text.PlainText
                color: Theme.topBarText
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }
    }

    ResponsiveBody {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        maxWidth: 440

        ColumnLayout {
            width: parent.width
            spacing: 8

            Label {
                Layout.bottomMargin: 8
                text: "We're here to help."
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.textSecondary
            }

            Repeater {
                model: screen.contacts
                ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    padding: 12
                    Accessible.name: modelData.title
                    background: Rectangle {
                        radius: 12
                        color: row.down ? Theme.alpha(Theme.primary, 0.08) : (row.hovered ? Theme.alpha(Theme.primary, 0.04) : "transparent")
                    }
                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            implicitWidth: 42
                            implicitHeight: 42
                            radius: 10
                            color: Theme.alpha(Theme.primary, 0.1)
                            Icon { anchors.centerIn: parent; name: row.modelData.icon; color: Theme.primary; size: 22 }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.text
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Theme.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                        }
                        Icon { name: "chevron_right"; color: Theme.textSecondary; size: 22 }
                    }
                    onClicked: screen.openLink(index)
                }
            }
        }
    }
}
