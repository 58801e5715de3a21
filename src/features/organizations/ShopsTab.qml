import QtQuick
import Kelda.Core
import Kelda.Organizations

// The "Business" tab: every shop of the service with the platform administrator's controls.
// Made afresh each time the tab is shown.
Item {
    id: tab
    readonly property alias state: screen

    ShopsTabState { id: screen }
    Component.onCompleted: screen.open()

    SheetOpener {
        id: sheets
        host: tab
        onReload: screen.load()
        onUnknownOutcome: screen.writes.reloadAfterUnknown()
    }
    function openHoldSheet(id) { sheets.open(holdSheet, s => screen.prepareHoldSheet(s, id)) }
    function askToSuspend(id, name) {
        suspendDialog.shopId = id
        suspendDialog.text = screen.suspendText(name)
        suspendDialog.open()
    }
    function askToDelete(id, name) {
        deleteDialog.shopId = id
        deleteDialog.text = screen.deleteText(name)
        deleteDialog.open()
    }

    Component { id: holdSheet; HoldFundsSheet {} }

    ConfirmDialog {
        id: suspendDialog
        objectName: "suspendDialog"
        property string shopId: ""
        title: "Suspend withdrawals?"
        actionText: "Suspend"
        destructive: true
        onAnswered: yes => { if (yes) screen.toggleSuspend(shopId) }
    }
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property string shopId: ""
        title: "Delete business?"
        actionText: "Delete"
        destructive: true
        onAnswered: yes => { if (yes) screen.deleteShop(shopId) }
    }

    // a change whose outcome is unknown stays said above the list, also after the tab was left
    WriteWarnings {
        id: writeWarnings
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        writes: screen.writes
        noteName: "shopsRefresh"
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
            searchName: "shopSearch"
            placeholderText: "Search by name or Pay ID…"
            searchShown: screen.searchShown
            search: screen.search
            onSearchEdited: t => screen.search = t
            note: screen.note
            model: screen.shops
            onRefresh: screen.load()
            delegate: ShopCard {
                id: shop
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                integrationLabels: screen.integrationLabels
                onToggle: screen.toggle(shop.shopId)
                onToggleVerify: screen.toggleVerify(shop.shopId)
                onToggleSuspend: {
                    if (shop.suspendAsks) tab.askToSuspend(shop.shopId, shop.name)
                    else screen.toggleSuspend(shop.shopId)
                }
                onRemove: tab.askToDelete(shop.shopId, shop.name)
                onHoldFunds: tab.openHoldSheet(shop.shopId)
                onIntegrationChosen: index => screen.chooseIntegration(shop.shopId, index)
            }
        }
    }
}
