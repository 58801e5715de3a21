import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One staff account on the oversight page, read-only.
ListCard {
    id: card
    property var agent: ({})
    signal report()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        RoleTile { Layout.alignment: Qt.AlignTop; manager: card.agent.managerTile === true }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.agent.name || ""
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.agent.subtitle || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: card.agent.branchName !== undefined
                text: card.agent.branchName || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.agent.stats || ""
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
                text: card.agent.statusText || ""
                tone: card.agent.isActive ? Theme.green : Theme.red
            }
            AgentIconButton {
                objectName: "activityReport:" + (card.agent.id || "")
                Layout.alignment: Qt.AlignRight
                iconName: "assessment"
                tip: "Activity report"
                onClicked: card.report()
            }
        }
    }
}
