import QtQuick
import Kelda.Core
import Kelda.Branches

// "/branches": every branch with its balances; the administrator manages them from here.
ListPage {
    id: page
    pageTitle: "Branches"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    BranchesScreenState { id: screen }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "addBranch"
        visible: screen.isAdmin
        label: "Add Branch"
        onClicked: page.openForm("")
    }

    // a change whose outcome is unknown stays said above the list, also after the page was left
    above: WriteWarnings {
        width: parent ? parent.width : 0
        writes: screen.writes
    }
    tools: RefreshNote {
        objectName: "branchesRefresh"
        refresh: screen.writes.refresh
    }

    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.writes.reloadAfterUnknown()
    }
    function openForm(id) { sheets.open(formSheet, s => screen.prepareForm(s, id)) }
    function openOpening(id, currency) { sheets.open(openingSheet, s => screen.prepareOpeningBalance(s, id, currency)) }

    Component { id: formSheet; BranchFormSheet {} }
    Component { id: openingSheet; OpeningBalanceSheet {} }

    ConfirmDialog {
        id: deleteDialog
        property string branchId: ""
        text: screen.deleteText()
        actionText: "Delete"
        destructive: true
        onAnswered: yes => { if (yes) screen.remove(branchId) }
    }

    RefreshList {
        id: list
        model: screen.branches
        onRefresh: screen.load()
        delegate: BranchCard {
            id: branch
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            admin: screen.isAdmin
            onEditOpening: currency => page.openOpening(branch.branchId, currency)
            onEdit: page.openForm(branch.branchId)
            onToggle: screen.toggleActive(branch.branchId, branch.isActive)
            onRemove: {
                deleteDialog.branchId = branch.branchId
                deleteDialog.title = screen.deleteTitle(branch.name)
                deleteDialog.open()
            }
        }
    }
}
