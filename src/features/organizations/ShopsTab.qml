import QtQuick
import Kelda

// The "Business" tab: every shop of the service with the platform administrator's controls.
// Made afresh each time the tab is shown.
Item {
    id: tab
    readonly property alias state: shops

    ShopsTabState { id: shops }
    Component.onCompleted: shops.load()

    SheetOpener { id: sheets; host: tab; onReload: shops.load() }
    function openHoldSheet(id) { sheets.open(holdSheet, s => shops.prepareHoldSheet(s, id)) }
    function askToSuspend(id, name) {
        suspendDialog.shopId = id
        suspendDialog.text = shops.suspendText(name)
        suspendDialog.open()
    }
    function askToDelete(id, name) {
        deleteDialog.shopId = id
        deleteDialog.text = shops.deleteText(name)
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
        onAnswered: yes => { if (yes) shops.toggleSuspend(shopId) }
    }
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property string shopId: ""
        title: "Delete business?"
        actionText: "Delete"
        destructive: true
        onAnswered: yes => { if (yes) shops.deleteShop(shopId) }
    }

    AsyncView {
        anchors.fill: parent
        loading: shops.loading
        error: shops.error
        hasError: shops.hasError
        hasValue: true
        plainError: true

        SearchableList {
            anchors.fill: parent
            searchName: "shopSearch"
            placeholderText: "Search by name or Pay ID…"
            searchShown: shops.searchShown
            search: shops.search
            onSearchEdited: t => shops.search = t
            note: shops.note
            model: shops.shops
            onRefresh: shops.load()
            delegate: ShopCard {
                required property var modelData
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                shopId: modelData.id
                marks: shops.busy[modelData.id] || ({})
                integrationLabels: shops.integrationLabels
                onToggle: shops.toggle(modelData.id)
                onToggleVerify: shops.toggleVerify(modelData.id)
                onToggleSuspend: {
                    if (modelData.suspendAsks) tab.askToSuspend(modelData.id, modelData.name)
                    else shops.toggleSuspend(modelData.id)
                }
                onRemove: tab.askToDelete(modelData.id, modelData.name)
                onHoldFunds: tab.openHoldSheet(modelData.id)
                onIntegrationChosen: index => shops.chooseIntegration(modelData.id, index)
            }
        }
    }
}
