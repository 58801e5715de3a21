import QtQuick
import QtQuick.Controls
import Kelda.Core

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
    // what the message keeps off besides the sheets: each open dialog, and the field being typed
    // in where no dialog or sheet lies over it
    readonly property var keepOff: {
        const out = []
        const dialogs = OpenSheets.dialogs
        for (let i = 0; i < dialogs.length; ++i)
            if (dialogs[i]) out.push(dialogs[i].parent.mapToItem(host, dialogs[i].x, dialogs[i].y, dialogs[i].width, dialogs[i].height))
        const f = host.Window.activeFocusItem
        if (out.length === 0 && OpenSheets.sheets.length === 0 && f && f.cursorPosition !== undefined && f.visible)
            out.push(f.mapToItem(host, 0, 0, f.width, f.height))
        return out
    }
    // Where the message stands: above the sheets, as low as it can off what it keeps off; at the
    // top where nothing is free (a dialog as tall as the window has its buttons at its foot).
    function restingY(h) {
        const low = Math.max(8, host.clearTop - h - 16)
        const rects = host.keepOff
        const free = y => rects.every(r => y + h + 8 <= r.y || y >= r.y + r.height + 8)
        if (free(low)) return low
        let best = 8
        for (let i = 0; i < rects.length; ++i) {
            for (const y of [rects[i].y - h - 8, rects[i].y + rects[i].height + 8])
                if (y > best && y <= low && free(y)) best = y
        }
        return best
    }

    Rectangle {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(host.width - 32, Math.max(344, label.implicitWidth + 32))
        height: label.implicitHeight + 28
        y: SnackBars.showing ? host.restingY(height) : host.height + 8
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
