import QtQuick
import QtQuick.Controls
import Kelda.Core
import Kelda.Chat

// "/chat": the contacts grouped by role with their last message and unread count; reloaded
// silently while shown and on return from a conversation.
ListPage {
    id: page
    pageTitle: "Chat"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: screen.note !== ""
    emptyText: screen.note

    ChatListScreenState { id: screen; objectName: "chatListState" }
    Component.onCompleted: screen.open()

    above: Item {
        width: parent ? parent.width : 0
        height: visible ? search.implicitHeight + 24 : 0
        visible: screen.searchShown && !screen.loading && !screen.hasError
        SearchBox {
            id: search
            objectName: "chatSearch"
            x: 16
            y: 16
            width: parent.width - 32
            placeholderText: "Search by name or branch…"
            text: screen.search
            onTextEdited: screen.search = text
        }
    }

    RefreshList {
        objectName: "chatContacts"
        model: screen.rows
        query: screen.search
        spacing: 8
        onRefresh: screen.load()
        delegate: Loader {
            id: entry
            required property string kind
            required property string text
            required property chatContactEntry card
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: kind === "title" ? groupTitle : contactCard
            Component {
                id: groupTitle
                Label {
                    topPadding: 8
                    text: entry.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    font.letterSpacing: 0.6
                    color: Theme.textSecondary
                }
            }
            Component {
                id: contactCard
                ChatContactCard {
                    card: entry.card
                    onClicked: screen.openContact(entry.card.id)
                }
            }
        }
    }
}
