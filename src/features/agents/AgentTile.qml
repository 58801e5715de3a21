import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents

// One staff account on the oversight page, read-only.
ListCard {
    id: card
    // the account's texts, each a key of the list's rows
    required property string agentId
    required property string name
    required property bool managerTile
    required property string subtitle
    required property string branchName  // empty: no branch
    required property string stats
    required property bool isActive
    required property string statusText
    signal report()

    StaffHeader {
        Layout.fillWidth: true
        alignTop: true
        manager: card.managerTile
        name: card.name
        subtitle: card.subtitle
        statusText: card.statusText
        active: card.isActive
        side: AgentIconButton {
            objectName: "activityReport:" + card.agentId
            Layout.alignment: Qt.AlignRight
            iconName: "assessment"
            tip: "Activity report"
            onClicked: card.report()
        }
        Label {
            Layout.fillWidth: true
            visible: card.branchName.length > 0
            text: Format.shownName(card.branchName)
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
}
