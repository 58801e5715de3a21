import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core

// The frame of a list page: a title bar, then the page's AsyncView: a centred spinner while
// loading, else the failure in red (no retry: the message stays until a full load succeeds),
// else the page's list, or the empty text while `empty`. `action` is the page's floating button,
// if any; `above` and `below` hold what stays on screen in every state (a filter row at the top,
// a pager row at the bottom); `tools` sit at the right of the title bar. A page stacked over
// another shows a back arrow (`showBack`). A `retryable` page shows its failure with an icon and
// "Retry", which fires retry().
Page {
    id: page
    property string pageTitle: ""
    property bool showBack: false
    signal backClicked()
    property bool loading: false
    property string error: ""
    property bool hasError: error.length > 0
    property bool empty: false
    property string emptyText: "Nothing here yet"
    property Item action: null
    // the room a list of the page leaves under its last row so the floating button covers none of
    // it: the button's height, its margin and the rows' spacing (RefreshList reads it)
    readonly property real floatingRoom: action && action.visible ? action.height + 24 + 16 : 0
    property bool retryable: false
    signal retry()
    default property alias content: body.data
    property alias above: aboveHolder.data
    property alias below: belowHolder.data
    property alias tools: toolsHolder.data

    background: Rectangle { color: Theme.pageBackground }

    header: ToolBar {
        Material.background: Theme.card
        Material.elevation: 0
        height: 56
        ToolButton {
            id: back
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: page.showBack
            Accessible.name: "Back"
            contentItem: Icon { name: "arrow_back"; color: Theme.text; size: 24 }
            onClicked: page.backClicked()
        }
        Label {
            anchors.left: page.showBack ? back.right : parent.left
            anchors.leftMargin: page.showBack ? 4 : 24
            anchors.right: parent.right
            anchors.rightMargin: 16 + toolsHolder.width
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: page.pageTitle
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.text
        }
        Row {
            id: toolsHolder
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.divider
        }
    }

    WatermarkBackground {
        anchors.fill: parent
        ResponsiveBody {
            id: responsive
            anchors.fill: parent

            Item {
                id: aboveHolder
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: childrenRect.height
            }
            AsyncView {
                id: stateArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: aboveHolder.bottom
                anchors.bottom: belowHolder.top
                loading: page.loading
                error: page.error
                hasError: page.hasError
                hasValue: !page.empty
                emptyText: page.emptyText
                plainError: !page.retryable
                onRetry: page.retry()

                Item {
                    id: body
                    anchors.fill: parent
                }
            }
            Item {
                id: belowHolder
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: childrenRect.height
            }
        }
    }

    // the floating button keeps to the bottom right corner
    Item {
        id: actionHolder
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: page.action ? page.action.width : 0
        height: page.action ? page.action.height : 0
        z: 5
        // the keyboard's focus is kept above it (FocusRing)
        readonly property bool floatsOverViews: page.action !== null && page.action.visible
        Component.onCompleted: if (page.action) page.action.parent = actionHolder
    }
    onActionChanged: if (action) action.parent = actionHolder
}
