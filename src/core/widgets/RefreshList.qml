import QtQuick
import QtQuick.Controls
import Kelda

// The scrolling list of a list page; pulling it down runs the page's full load.
ListView {
    id: list
    signal refresh()

    anchors.fill: parent
    clip: true
    spacing: 12
    topMargin: 16
    bottomMargin: 96
    leftMargin: 16
    rightMargin: 16
    boundsBehavior: Flickable.DragAndOvershootBounds
    // no current row: a new answer must not scroll a search field in the header away or take its focus
    currentIndex: -1
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}

    PullToRefresh {
        target: list
        onRefresh: list.refresh()
    }
}
