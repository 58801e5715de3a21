import QtQuick
import Kelda

// The "Money Transfer" tab: every organization, pending registrations first.
Item {
    id: tab

    OrganizationsTabState { id: screen }
    Component.onCompleted: screen.open()

    AsyncView {
        anchors.fill: parent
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
                required property var modelData
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                orgId: modelData.id
                busy: screen.busyIds.indexOf(modelData.id) >= 0
                onApprove: screen.approve(modelData.id)
                onReject: tab.openReject(modelData.id, modelData.name)
                onVerify: screen.toggleVerified(modelData.id)
                onToggle: screen.toggleActive(modelData.id)
                onRemove: tab.openDelete(modelData.id, modelData.name)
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
