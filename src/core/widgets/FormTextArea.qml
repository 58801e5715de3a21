import QtQuick
import QtQuick.Controls
import Kelda

// A text area that Tab and Shift+Tab leave, as every field of a form; Return still starts a new
// line.
TextArea {
    id: area
    function moveFocus(forward) {
        const next = area.nextItemInFocusChain(forward)
        if (next && next !== area) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Keys.onTabPressed: moveFocus(true)
    Keys.onBacktabPressed: moveFocus(false)
}
