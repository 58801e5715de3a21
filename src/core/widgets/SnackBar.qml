import QtQuick
import QtQuick.Controls
import Kelda

// The window's one snack-bar host: put one in the root window. It shows what SnackBars holds.
Item {
    id: host
    parent: Overlay.overlay
    anchors.fill: parent
    z: 10000
    // the drawn message, for tests
    readonly property alias bar: bar
    // the top of the highest open bottom sheet: the message goes above it, off the sheet's buttons
    readonly property real clearTop: {
        let top = host.height
        const sheets = OpenSheets.sheets
        for (let i = 0; i < sheets.length; ++i)
            if (sheets[i]) top = Math.min(top, host.height - sheets[i].height * sheets[i].position)
        return top
    }

    Rectangle {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(host.width - 32, Math.max(344, label.implicitWidth + 32))
        height: label.implicitHeight + 28
        y: SnackBars.showing ? Math.max(8, host.clearTop - height - 16) : host.height + 8
        radius: 6
        color: SnackBars.tone === "success" ? Theme.solid(Theme.green) : SnackBars.tone === "failure" ? Theme.solid(Theme.error) : Theme.snackBar
        opacity: SnackBars.showing ? 1 : 0
        visible: opacity > 0

        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Label {
            id: label
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: SnackBars.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: SnackBars.tone === "plain" ? Theme.snackBarText : Theme.brandText
        }

        TapHandler { onTapped: SnackBars.dismiss() }
    }
}
