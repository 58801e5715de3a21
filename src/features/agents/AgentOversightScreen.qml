import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents
import Kelda.Auth

// "/agent-oversight": every organization's staff, searched and filtered on the machine.
ListPage {
    id: page
    pageTitle: "Agent Oversight"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    AgentOversightScreenState { id: screen }
    Component.onCompleted: screen.open()

    readonly property var roles: ["", "MANAGER", "AGENT"]

    RefreshList {
        id: list
        model: screen.tiles
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            SecretTextField {
                label: "Search"
                placeholder: "Name, agency, or branch…"
                leadingIcon: "search"
                text: screen.search
                onEdited: t => screen.search = t
            }
            SegmentedControl {
                options: ["All", "Manager", "Agent"]
                currentIndex: Math.max(0, page.roles.indexOf(screen.roleFilter))
                onActivated: index => screen.roleFilter = page.roles[index]
            }
            Label {
                Layout.fillWidth: true
                visible: screen.tiles.count === 0
                text: "No agents match"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                topPadding: 24
                bottomPadding: 24
            }
            Item { implicitHeight: 0 }
        }
        delegate: AgentTile {
            id: tile
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            onReport: screen.openActivityReport(tile.agentId, tile.name)
        }
    }
}
