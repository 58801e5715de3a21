import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Kyc

// "/kyc-management": the links between shops and organizations, searched on the server when the
// search is submitted; revoke and reactivate behind a question.
ListPage {
    id: page
    pageTitle: "KYC Management"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    KycManagementScreenState { id: screen }
    Component.onCompleted: screen.open()

    function openDetail(id) {
        if (!screen.isListed(id)) return
        sheets.open(detailSheet, null, { detail: screen.detailFor(id) })
    }
    SheetOpener { id: sheets; host: page }

    // a change whose outcome is unknown stays said above the list, also after the page was left
    above: WriteWarnings {
        width: parent ? parent.width : 0
        writes: screen.writes
    }
    tools: RefreshNote {
        objectName: "kycRefresh"
        refresh: screen.writes.refresh
    }
    Component { id: detailSheet; KycDetailSheet {} }

    function askToggle(id) {
        if (!screen.isListed(id)) return
        const question = screen.confirmationFor(id)
        toggleDialog.linkId = id
        toggleDialog.active = question.active
        toggleDialog.title = question.title
        toggleDialog.text = question.text
        toggleDialog.actionText = question.actionText
        toggleDialog.destructive = question.destructive
        toggleDialog.open()
    }

    ConfirmDialog {
        id: toggleDialog
        objectName: "kycToggleDialog"
        property string linkId: ""
        property bool active: true
        onAnswered: yes => { if (yes) screen.toggle(linkId, active) }
    }

    RefreshList {
        id: list
        model: screen.cards
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            SecretTextField {
                input.objectName: "kycSearch"
                label: "Search"
                placeholder: "Business, contact name, or phone…"
                leadingIcon: "search"
                text: screen.search
                onEdited: t => screen.search = t
                onAccepted: screen.load()
            }
            Label {
                Layout.fillWidth: true
                visible: screen.cards.count === 0
                text: "No KYC-linked businesses found"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                topPadding: 24
                bottomPadding: 24
            }
            Item { implicitHeight: 0 }
        }
        delegate: KycLinkCard {
            id: link
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            busy: screen.busyId === link.linkId
            actionEnabled: screen.busyId.length === 0
            onOpened: page.openDetail(link.linkId)
            onToggled: page.askToggle(link.linkId)
        }
    }
}
