import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Where to look after a request whose outcome is unknown; shown until one goes through. It stands
// under the page's button, so its coming into view moves nothing the user is about to press; when
// the outcome turns unknown here, the view around it scrolls just enough to show it whole (a short
// window leaves the line under the fold).
Label {
    id: warning
    property MoneyRequestState request: null

    objectName: "moneyWarning"
    Layout.fillWidth: true
    visible: request ? request.unknownOutcome : false
    text: request ? request.warning : ""
    textFormat: Text.PlainText
    color: Theme.error
    wrapMode: Text.Wrap

    // From the outcome until the line has its place: the layouts around it place it over the next
    // frames, so each move is looked at again, and none after the time runs out.
    property bool revealing: false
    onHeightChanged: if (revealing) reveal()
    onYChanged: if (revealing) reveal()
    Timer {
        id: revealTime
        interval: 1000
        onTriggered: warning.revealing = false
    }
    Connections {
        target: warning.request
        function onUnknownOutcomeChanged() {
            warning.revealing = warning.request.unknownOutcome
            if (!warning.revealing) return
            revealTime.restart()
            Qt.callLater(warning.reveal)
        }
    }
    function reveal() {
        if (!warning.visible || warning.height <= 0) return
        const margin = 16
        for (let p = warning.parent; p; p = p.parent) {
            // a Flickable: it has a content position and extent
            if (p.contentY === undefined || p.contentHeight === undefined || p.originY === undefined) continue
            const bottom = warning.mapToItem(p, 0, warning.height).y
            if (warning.height + 2 * margin > p.height || bottom <= p.height - margin) return
            warning.revealing = false
            // not held to the content's end: the content takes in the line as it is laid out
            p.contentY += bottom - p.height + margin
            return
        }
    }
}
