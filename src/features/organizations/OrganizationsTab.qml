import QtQuick
import QtQuick.Controls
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

        SearchBox {
            id: search
            objectName: "organizationSearch"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            anchors.bottomMargin: 0
            visible: orgs.searchShown
            placeholderText: "Search by name…"
            text: orgs.search
            onTextEdited: orgs.search = text
        }
        Item {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: search.visible ? search.bottom : parent.top
            anchors.bottom: parent.bottom

            Label {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 560)
                visible: orgs.note.length > 0
                text: orgs.note
                textFormat: Text.PlainText
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            RefreshList {
                visible: orgs.note.length === 0
                bottomMargin: 24
                model: orgs.cards
                query: orgs.search
                onRefresh: orgs.load()
                delegate: OrganizationCard {
                    required property var modelData
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    org: modelData
                    busy: orgs.busyIds.indexOf(modelData.id) >= 0
                    onApprove: orgs.approve(modelData.id)
                    onReject: tab.openReject(modelData.id, modelData.name)
                    onVerify: orgs.toggleVerified(modelData.id)
                    onToggle: orgs.toggleActive(modelData.id)
                    onRemove: tab.openDelete(modelData.id, modelData.name)
                }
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
