import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents

// One staff account on the staff page: who, status, activity, badges and the viewer's actions.
ListCard {
    id: card
    property agentEntry agent
    signal unlock()
    signal report()
    signal resetPin()
    signal edit()
    signal toggle()

    StaffHeader {
        Layout.fillWidth: true
        manager: card.agent.managerTile
        name: card.agent.name
        subtitle: card.agent.subtitle
        statusText: card.agent.statusText
        active: card.agent.isActive
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: activity.implicitHeight + 16
        radius: 8
        color: Theme.fieldFill
        RowLayout {
            id: activity
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            Label { text: card.agent.txText; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 13 }
            Item { Layout.fillWidth: true }
            Label { text: card.agent.lastLogin; textFormat: Text.PlainText; color: Theme.textSecondary; font.pixelSize: 13 }
        }
    }
    Flow {
        Layout.fillWidth: true
        visible: card.agent.badges.length > 0
        spacing: 6
        Repeater {
            model: card.agent.badges
            delegate: StatusPill {
                required property agentBadge modelData
                text: modelData.text
                tone: modelData.tone === "red" ? Theme.red : Theme.amber
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 2
        TextButton {
            objectName: "unlockAgent:" + card.agent.id
            visible: card.agent.canUnlock
            text: "Unlock"
            tint: Theme.red
            contentItem: Row {
                spacing: 6
                Icon { name: "lock"; size: 18; color: Theme.red; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "Unlock"; color: Theme.ink(Theme.red); anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: card.unlock()
        }
        Item { Layout.fillWidth: true }
        AgentIconButton { objectName: "activityReport:" + card.agent.id; iconName: "assessment"; tip: "Activity report"; onClicked: card.report() }
        AgentIconButton { objectName: "resetPin:" + card.agent.id; visible: card.agent.canResetPin; iconName: "pin"; tip: "Reset transaction PIN"; onClicked: card.resetPin() }
        AgentIconButton { objectName: "editAgent:" + card.agent.id; visible: card.agent.canEdit; iconName: "edit"; tip: "Edit"; onClicked: card.edit() }
        AgentIconButton {
            objectName: "toggleAgent:" + card.agent.id
            visible: card.agent.canToggle
            iconName: card.agent.isActive ? "toggle_on" : "toggle_off"
            tint: card.agent.isActive ? Theme.green : Theme.grey
            tip: card.agent.toggleText
            onClicked: card.toggle()
        }
    }
}
