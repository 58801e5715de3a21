import QtQuick
import Kelda.Core

// The date picker, made at the first open(): most pages that offer one are never asked for it,
// and each dialog costs about 10 ms to make. Put it inside the button that opens it.
Loader {
    id: holder
    property date initialDate: new Date()
    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date()
    // the dialog's objectName; its buttons are "<name>.ok" and "<name>.cancel"
    property string pickerName: ""
    signal picked(date day)

    active: false
    function open() {
        active = true
        const dialog = item as DatePickerDialog
        dialog.open()
    }

    sourceComponent: DatePickerDialog {
        objectName: holder.pickerName
        initialDate: holder.initialDate
        firstDate: holder.firstDate
        lastDate: holder.lastDate
        onPicked: day => holder.picked(day)
    }
}
