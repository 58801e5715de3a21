import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents

// "/agents": the organization's staff accounts; administrators see them grouped by branch.
ListPage {
    id: page
    pageTitle: "Agents"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: screen.empty
    emptyText: "No agents yet"

    AgentsScreenState { id: screen }
    Component.onCompleted: screen.open()
    // a change whose outcome is unknown stays said above the list, also after the page was left
    above: WriteWarnings {
        width: parent ? parent.width : 0
        writes: screen.writes
    }
    tools: RefreshNote {
        objectName: "agentsRefresh"
        refresh: screen.writes.refresh
    }

    action: FloatingButton {
        objectName: "addAgent"
        label: "Add Agent"
        onClicked: page.openForm("")
    }

    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.writes.reloadAfterUnknown()
    }
    function openForm(id) { sheets.open(formSheet, s => screen.prepareForm(s, id)) }
    Component { id: formSheet; AgentFormSheet {} }

    ConfirmDialog {
        id: pinDialog
        objectName: "resetPinDialog"
        property string agentId: ""
        title: "Reset Transaction PIN"
        actionText: "Reset"
        onAnswered: yes => { if (yes) screen.resetPin(agentId) }
    }

    RefreshList {
        id: list
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: entry
            required property string kind
            required property string text
            required property agentEntry card
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: kind === "header" ? headerRow : cardRow
            Component {
                id: headerRow
                RowLayout {
                    spacing: 8
                    Icon { name: "store"; size: 16; color: Theme.primary }
                    Label {
                        text: entry.text
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Theme.primary
                    }
                    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }
                }
            }
            Component {
                id: cardRow
                AgentCard {
                    agent: entry.card
                    onUnlock: screen.unlock(entry.card.id)
                    onReport: screen.openActivityReport(entry.card.id, entry.card.name)
                    onResetPin: {
                        pinDialog.agentId = entry.card.id
                        pinDialog.text = screen.resetPinText(entry.card.name)
                        pinDialog.open()
                    }
                    onEdit: page.openForm(entry.card.id)
                    onToggle: screen.toggleActive(entry.card.id)
                }
            }
        }
    }
}
