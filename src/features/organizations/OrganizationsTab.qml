import QtQuick
import Kelda

// The "Money Transfer" tab: every organization, pending registrations first.
Item {
    id: tab

    OrganizationsTabState { id: orgs }
    Component.onCompleted: orgs.load()

    AsyncView {
        anchors.fill: parent
        loading: orgs.loading
        error: orgs.error
        hasError: orgs.hasError
        hasValue: true
        plainError: true

        SearchableList {
            anchors.fill: parent
            searchName: "organizationSearch"
            placeholderText: "Search by name…"
            searchShown: orgs.searchShown
            search: orgs.search
            onSearchEdited: t => orgs.search = t
            note: orgs.note
            model: orgs.cards
            onRefresh: orgs.load()
            delegate: OrganizationCard {
                required property var modelData
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                orgId: modelData.id
                busy: orgs.busyIds.indexOf(modelData.id) >= 0
                onApprove: orgs.approve(modelData.id)
                onReject: tab.openReject(modelData.id, modelData.name)
                onVerify: orgs.toggleVerified(modelData.id)
                onToggle: orgs.toggleActive(modelData.id)
                onRemove: tab.openDelete(modelData.id, modelData.name)
            }
        }
    }

    function openReject(id, name) {
        rejectDialog.orgId = id
        rejectDialog.text = orgs.rejectText(name)
        rejectDialog.open()
    }
    function openDelete(id, name) {
        deleteDialog.orgId = id
        deleteDialog.text = orgs.deleteText(name)
        deleteDialog.open()
    }

    RejectReasonDialog {
        id: rejectDialog
        property string orgId: ""
        onSubmitted: reason => { if (orgs.reject(orgId, reason)) close() }
    }
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteOrgDialog"
        property string orgId: ""
        title: "Delete Organization?"
        actionText: "Delete"
        destructive: true
        onAnswered: yes => { if (yes) orgs.remove(orgId) }
    }
}
