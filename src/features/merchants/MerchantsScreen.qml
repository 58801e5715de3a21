import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// "/merchants": the shops linked to the organization, the link requests still waiting on them,
// and for branch staff the link and edit sheets. Reloads itself silently while shown.
ListPage {
    id: page
    pageTitle: screen.title
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    MerchantsScreenState { id: screen }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "linkBusinessButton"
        visible: screen.staff
        iconName: "add_link"
        label: "Link a Business"
        onClicked: sheets.open(linkSheet)
    }

    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.writes.reloadAfterUnknown()
    }
    function openEdit(id) { sheets.open(editSheet, s => screen.prepareEdit(s, id)) }

    // a change whose outcome is unknown stays said above the list, also after the page was left
    above: WriteWarnings {
        width: parent ? parent.width : 0
        writes: screen.writes
    }
    tools: RefreshNote {
        objectName: "shopsListRefresh"
        refresh: screen.writes.refresh
    }

    Component { id: linkSheet; LinkBusinessSheet {} }
    Component { id: editSheet; EditMerchantSheet {} }

    RefreshList {
        id: list
        objectName: "merchantList"
        model: screen.cards
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 8
            Label {
                visible: screen.hasRequests
                text: "PENDING REQUESTS"
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 1
                color: Theme.textSecondary
            }
            Label {
                visible: screen.hasRequests
                Layout.fillWidth: true
                text: "Waiting on the business to confirm. Cancel one to free up its Pay ID and retry linking."
                font.pixelSize: 12
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
            Repeater {
                model: screen.requests
                delegate: ListCard {
                    id: entry
                    required property sentLinkEntry request
                    Layout.fillWidth: true
                    padding: 10
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Icon { name: "schedule"; size: 18; color: Theme.textSecondary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: Format.shownName(entry.request.name)
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.text
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                text: entry.request.subtitle
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 12
                                color: Theme.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                        TextButton {
                            objectName: "cancelRequest-" + entry.request.id
                            tint: Theme.red
                            icon.name: "close"
                            text: entry.request.cancelling ? "Cancelling…" : "Cancel"
                            enabled: !entry.request.cancelling
                            onClicked: screen.cancelRequest(entry.request.id)
                        }
                    }
                }
            }
            Label {
                objectName: "merchantsEmpty"
                visible: screen.noMerchants
                Layout.fillWidth: true
                Layout.topMargin: 24
                horizontalAlignment: Text.AlignHCenter
                text: screen.emptyText
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        delegate: MerchantCard {
            id: merchantCard
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            onOpened: screen.openMerchant(merchantCard.shop.id)
            onEdit: page.openEdit(merchantCard.shop.id)
        }
    }
}
