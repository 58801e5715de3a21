import QtQuick
import QtQuick.Controls
import Kelda.Core

// A text button with a calendar icon that opens the date picker; `text` is what the caller shows
// ("From", or the chosen date formatted). picked(date) reports a chosen day.
Button {
    id: field
    property date initialDate: new Date()
    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date()
    signal picked(date day)

    flat: true
    icon.width: 0
    contentItem: Row {
        spacing: 6
        Icon { name: "calendar_today"; size: 18; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: field.text
            textFormat: Text.PlainText
            color: Theme.primary
        }
    }
    onClicked: dialog.open()

    DatePickerLoader {
        id: dialog
        // "<name>.picker", its buttons "<name>.picker.ok" and "<name>.picker.cancel"
        pickerName: field.objectName.length > 0 ? field.objectName + ".picker" : ""
        initialDate: field.initialDate
        firstDate: field.firstDate
        lastDate: field.lastDate
        onPicked: day => field.picked(day)
    }
}
