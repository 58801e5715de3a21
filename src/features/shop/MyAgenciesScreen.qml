import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants
import Kelda.Shop

// Every money-transfer agency the shop is registered with, and what it holds there.
ListPage {
    id: page
    pageTitle: "My Agencies"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    MyAgenciesScreenState { id: screen }
    Component.onCompleted: screen.open()

    RefreshList {
        id: list
        model: screen.cards
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            Label {
                Layout.fillWidth: true
                text: "Every Money Transfer Agency your business is registered with."
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
            SearchBox {
                objectName: "agenciesSearch"
                Layout.fillWidth: true
                visible: screen.searchShown
                placeholderText: "Search agencies…"
                text: screen.search
                onTextEdited: screen.search = text
            }
            Label {
                objectName: "agenciesNote"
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
