pragma Singleton
import QtQuick

// The bottom sheets on screen, so that the snack bar shows its message above them and never over
// the buttons at their foot.
QtObject {
    property var sheets: []

    function add(sheet: QtObject) {
        if (sheets.indexOf(sheet) < 0) sheets = sheets.concat([sheet])
    }
    function remove(sheet: QtObject) {
        if (sheets.indexOf(sheet) >= 0) sheets = sheets.filter(s => s !== sheet)
    }
}
