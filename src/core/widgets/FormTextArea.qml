import QtQuick
import QtQuick.Controls
import Kelda.Core

// A text area that Tab and Shift+Tab leave, as every field of a form; Return still starts a new
// line.
TextArea {
    id: area
    placeholderTextColor: Theme.placeholder
    function moveFocus(forward) {
        const next = area.nextItemInFocusChain(forward)
        if (next && next !== area) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    // Shift+Tab comes as Backtab from a keyboard, as Tab with Shift from some senders
    Keys.onTabPressed: event => moveFocus(!(event.modifiers & Qt.ShiftModifier))
    Keys.onBacktabPressed: moveFocus(false)
}
