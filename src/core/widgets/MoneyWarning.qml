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

    // until the line has its place in the layout
    property bool revealing: false
    onHeightChanged: if (revealing) reveal()
    onYChanged: if (revealing) reveal()
    Connections {
        target: warning.request
        function onUnknownOutcomeChanged() {
            warning.revealing = warning.request.unknownOutcome
            if (warning.revealing) Qt.callLater(warning.reveal)
        }
    }
    function reveal() {
        if (!warning.visible || warning.height <= 0) return
        const margin = 16
        for (let p = warning.parent; p; p = p.parent) {
            // a Flickable: it has a content position and extent
            if (p.contentY === undefined || p.contentHeight === undefined || p.originY === undefined) continue
            const top = warning.mapToItem(p, 0, 0).y
            const bottom = top + warning.height
            // above the view: not in its place yet; tried again as the layout moves it
            if (top < 0) return
            warning.revealing = false
            if (warning.height + 2 * margin > p.height || bottom <= p.height - margin) return
            // not held to the content's end: the content takes in the line as it is laid out
            p.contentY += bottom - p.height + margin
            return
        }
        warning.revealing = false
    }
}
