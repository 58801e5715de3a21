pragma Singleton
import QtQuick

// The bottom sheets and dialogs on screen, so that the snack bar shows its message above the
// sheets and off the dialogs, never over their buttons.
QtObject {
    property var sheets: []
    property var dialogs: []

    function add(sheet: QtObject) {
        if (sheets.indexOf(sheet) < 0) sheets = sheets.concat([sheet])
    }
    function remove(sheet: QtObject) {
        if (sheets.indexOf(sheet) >= 0) sheets = sheets.filter(s => s !== sheet)
    }
    // a dialog's `visible` as it changes (and false as it goes)
    function showing(dialog: QtObject, shown: bool) {
        const listed = dialogs.indexOf(dialog) >= 0
        if (shown && !listed) dialogs = dialogs.concat([dialog])
        else if (!shown && listed) dialogs = dialogs.filter(d => d !== dialog)
    }
}
