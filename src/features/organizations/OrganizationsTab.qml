import QtQuick
import Kelda.Core
import Kelda.Organizations

// The "Money Transfer" tab: every organization, pending registrations first.
Item {
    id: tab

    OrganizationsTabState { id: screen }
    Component.onCompleted: screen.open()

    // a change whose outcome is unknown stays said above the list, also after the tab was left
    WriteWarnings {
        id: writeWarnings
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        writes: screen.writes
        noteName: "organizationsRefresh"
    }

    AsyncView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: writeWarnings.bottom
        loading: screen.loading
        error: screen.error
        hasError: screen.hasError
        hasValue: true
        plainError: true

        SearchableList {
            anchors.fill: parent
            searchName: "organizationSearch"
            placeholderText: "Search by name…"
            searchShown: screen.searchShown
            search: screen.search
            onSearchEdited: t => screen.search = t
            note: screen.note
            model: screen.cards
            onRefresh: screen.load()
            delegate: OrganizationCard {
                id: org
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                busy: screen.busyIds.indexOf(org.orgId) >= 0
                onApprove: screen.approve(org.orgId)
                onReject: tab.openReject(org.orgId, org.name)
                onVerify: screen.toggleVerified(org.orgId)
                onToggle: screen.toggleActive(org.orgId)
                onRemove: tab.openDelete(org.orgId, org.name)
            }
        }
    }

    function openReject(id, name) {
        rejectDialog.orgId = id
        rejectDialog.text = screen.rejectText(name)
        rejectDialog.open()
    }
    function openDelete(id, name) {
        deleteDialog.orgId = id
        deleteDialog.text = screen.deleteText(name)
        deleteDialog.open()
    }

    RejectReasonDialog {
        id: rejectDialog
        property string orgId: ""
        onSubmitted: reason => { if (screen.reject(orgId, reason)) close() }
    }
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteOrgDialog"
        property string orgId: ""
        title: "Delete Organization?"
        actionText: "Delete"
        destructive: true
        onAnswered: yes => { if (yes) screen.remove(orgId) }
    }
}
