import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One staff account on the oversight page, read-only.
ListCard {
    id: card
    // the account's texts, each a key of the list's rows
    property string agentId
    required property string name
    required property bool managerTile
    required property string subtitle
    required property var branchName  // undefined: no branch
    required property string stats
    required property bool isActive
    required property string statusText
    signal report()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        RoleTile { Layout.alignment: Qt.AlignTop; manager: card.managerTile }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: card.branchName !== undefined
                text: card.branchName || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.stats
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 4
            StatusPill {
                Layout.alignment: Qt.AlignRight
                text: card.statusText
                tone: card.isActive ? Theme.green : Theme.red
            }
            AgentIconButton {
                objectName: "activityReport:" + card.agentId
                Layout.alignment: Qt.AlignRight
                iconName: "assessment"
                tip: "Activity report"
                onClicked: card.report()
            }
        }
    }
}
