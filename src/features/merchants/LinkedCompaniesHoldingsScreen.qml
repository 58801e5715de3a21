import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// How much cash the organization holds for each linked shop, with a total per currency.
ListPage {
    id: page
    pageTitle: "Linked Companies Holdings"
    loading: holdings.loading
    error: holdings.error
    hasError: holdings.hasError

    HoldingsScreenState { id: holdings }
    Component.onCompleted: holdings.load()

    RefreshList {
        id: list
        objectName: "holdingsList"
        model: holdings.cards
        onRefresh: holdings.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            Label {
                Layout.fillWidth: true
                text: "How much cash you're currently holding for each linked business."
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
            Label {
                visible: holdings.noTotals
                text: "No holdings yet."
                color: Theme.textSecondary
            }
            Repeater {
                model: holdings.totals
                delegate: HoldingsTotalCard {
                    Layout.fillWidth: true
                }
            }
            SearchBox {
                objectName: "holdingsSearch"
                Layout.fillWidth: true
                visible: holdings.searchShown
                placeholderText: "Search by name or Pay ID…"
                text: holdings.search
                onTextEdited: holdings.search = text
            }
            Label {
                objectName: "holdingsNote"
                Layout.fillWidth: true
                visible: holdings.note.length > 0
                text: holdings.note
                textFormat: Text.PlainText
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        delegate: HoldingCard {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        }
    }
}
