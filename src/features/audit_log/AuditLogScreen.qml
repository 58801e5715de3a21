import QtQuick
import QtQuick.Controls
import Kelda.Core
import Kelda.AuditLog

// "/audit-log": who did what, searched on the server, one page at a time.
ListPage {
    id: page
    pageTitle: "Audit Log"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: screen.rows.count === 0
    emptyText: "No audit records found"

    AuditLogScreenState { id: screen }
    Component.onCompleted: screen.open()

    above: [
        Item {
            width: parent.width
            height: search.height + 16
            SearchBox {
                id: search
                objectName: "auditSearch"
                x: 16
                y: 12
                width: Math.min(parent.width - 32, 560)
                placeholderText: "Search user, action, details"
                text: screen.search
                rightPadding: 44
                onTextEdited: screen.search = text
                onAccepted: screen.submitSearch()
                ToolButton {
                    objectName: "auditSearchSubmit"
                    // Return in the field searches: the arrow is for the mouse, no Tab stop
                    focusPolicy: Qt.NoFocus
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: "Search"
                    contentItem: Icon { name: "arrow_forward"; size: 20; color: Theme.primary }
                    onClicked: screen.submitSearch()
                }
            }
        }
    ]
    below: [
        PagerRow {
            objectName: "auditPager"
            width: parent.width
            page: screen.page
            pages: screen.pages
            onPrevious: screen.previousPage()
            onNext: screen.nextPage()
        }
    ]

    RefreshList {
        model: screen.rows
        query: screen.shownQuery
        spacing: 0
        bottomMargin: 16
        onRefresh: screen.load()
        delegate: AuditLogRow {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        }
    }
}
