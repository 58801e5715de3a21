import QtQuick
import QtQuick.Controls

// Pull-to-refresh for a list: place it over the top of the list and point `target` at the
// list. Dragging the list down past the threshold and letting go fires refresh; while
// `refreshing`, a spinner shows at the top.
Item {
    id: pull
    property Flickable target: null
    property bool refreshing: false
    property real threshold: 64
    readonly property real pulled: target ? Math.max(0, -target.verticalOvershoot) : 0
    signal refresh()

    anchors.left: target ? target.left : undefined
    anchors.right: target ? target.right : undefined
    anchors.top: target ? target.top : undefined
    height: 48
    z: 10

    Connections {
        target: pull.target
        function onDragEnded() {
            if (pull.pulled >= pull.threshold && !pull.refreshing) pull.refresh()
        }
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 32
        height: 32
        running: pull.refreshing || pull.pulled > 0
        visible: running
        opacity: pull.refreshing ? 1 : Math.min(1, pull.pulled / pull.threshold)
    }
}
