import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// How much cash the organization holds for each linked shop, with a total per currency.
ListPage {
    id: page
    pageTitle: "Linked Companies Holdings"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    HoldingsScreenState { id: screen }
    Component.onCompleted: screen.open()

    RefreshList {
        id: list
        objectName: "holdingsList"
        model: screen.cards
        onRefresh: screen.load()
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
                visible: screen.noTotals
                text: "No holdings yet."
                color: Theme.textSecondary
            }
            Repeater {
                model: screen.totals
                delegate: HoldingsTotalCard {
                    Layout.fillWidth: true
                }
            }
            SearchBox {
                objectName: "holdingsSearch"
                Layout.fillWidth: true
                visible: screen.searchShown
                placeholderText: "Search by name or Pay ID…"
                text: screen.search
                onTextEdited: screen.search = text
            }
            Label {
                objectName: "holdingsNote"
                Layout.fillWidth: true
                visible: screen.note.length > 0
                text: screen.note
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
