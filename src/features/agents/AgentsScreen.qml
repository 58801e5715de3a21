import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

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

    action: FloatingButton {
        objectName: "addAgent"
        label: "Add Agent"
        onClicked: page.openForm("")
    }

    SheetOpener { id: sheets; host: page; onReload: screen.load() }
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
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: entry
            required property var modelData
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: modelData.kind === "header" ? headerRow : cardRow
            Component {
                id: headerRow
                RowLayout {
                    spacing: 8
                    Icon { name: "store"; size: 16; color: Theme.primary }
                    Label {
                        text: entry.modelData.text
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
                    agent: entry.modelData.card
                    onUnlock: screen.unlock(entry.modelData.card.id)
                    onReport: screen.openActivityReport(entry.modelData.card.id, entry.modelData.card.name)
                    onResetPin: {
                        pinDialog.agentId = entry.modelData.card.id
                        pinDialog.text = screen.resetPinText(entry.modelData.card.name)
                        pinDialog.open()
                    }
                    onEdit: page.openForm(entry.modelData.card.id)
                    onToggle: screen.toggleActive(entry.modelData.card.id)
                }
            }
        }
    }
}
