import QtQuick
import QtQuick.Controls
import Kelda.Core

// The scrolling list of a list page; pulling it down runs the page's full load. Bind `query` to
// what the rows answer (a paged state's shownQuery, a search text, a period): when it changes the
// list starts again at its first row, while a reload of the same rows keeps the reader's place.
ListView {
    id: list
    signal refresh()
    property string query: ""
    onQueryChanged: {
        // laid out from the first row first, so the origin is known, then its margin above it
        positionViewAtBeginning()
        contentY = originY - topMargin
    }

    anchors.fill: parent
    clip: true
    spacing: 12
    topMargin: 16
    // room under the last row for the page's floating button, where it has one
    bottomMargin: Math.max(16, list._floatingRoom())
    function _floatingRoom() {
        for (let p = parent; p; p = p.parent)
            if (p.floatingRoom !== undefined) return p.floatingRoom
        return 0
    }
    leftMargin: 16
    rightMargin: 16
    boundsBehavior: Flickable.DragAndOvershootBounds
    // no current row: a new answer must not scroll a search field in the header away or take its focus
    currentIndex: -1
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}

    // A header that changes height (its text wrapping once the width is known, a form shown
    // after the load) moves the list's origin; a list at its top stays at the top. With the
    // pointer on the rows, the rows stay where they stand instead (the list's own way): a warning
    // that comes above them after a row's action moves nothing under the pointer.
    property bool _atTop: true
    onContentYChanged: _atTop = contentY <= originY - topMargin + 1
    function _backToTop() {
        if (!dragging && !flicking) contentY = originY - topMargin
    }
    HoverHandler { id: pointer }
    function _pointerOnRows() {
        if (!pointer.hovered || count === 0) return false
        // read before the list lays the change out: where the rows still stand
        const first = itemAtIndex(0)
        return !first || pointer.point.position.y + contentY >= first.y - spacing
    }
    Connections {
        target: list.headerItem
        function onHeightChanged() {
            if (list._atTop && !list._pointerOnRows()) Qt.callLater(list._backToTop)
        }
    }

    // Tab goes down the rows as they stand: a row made later (one come in at the top, one
    // scrolled back into view) would otherwise be reached last
    Connections {
        target: list.contentItem
        function onChildrenChanged() { Qt.callLater(list._orderTabs) }
    }
    function _orderTabs() { KeyFocus.tabInPlaceOrder(list.contentItem) }

    PullToRefresh {
        target: list
        onRefresh: list.refresh()
    }
}
