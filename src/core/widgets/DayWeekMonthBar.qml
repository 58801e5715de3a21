import QtQuick
import QtQuick.Layouts
import Kelda.Core

// "Day", "Week", "Month", and under it for a day the date that opens the date picker: the bar
// above a page over a period. The date's room stays for a week or a month, so changing the period
// moves neither the control nor the page under the pointer. `name` names the period control; the
// date button is `dateName`.
ColumnLayout {
    id: bar
    required property DayWeekMonthScreenState screen
    property string name: "periodControl"
    property string dateName: "dateButton"
    width: parent ? parent.width : 0
    spacing: 4
    SegmentedControl {
        objectName: bar.name
        Layout.leftMargin: 16
        Layout.topMargin: 12
        options: ["Day", "Week", "Month"]
        currentIndex: bar.screen.periodIndex
        onActivated: index => bar.screen.setPeriodIndex(index)
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: dateButton.implicitHeight
        TextButton {
            id: dateButton
            objectName: bar.dateName
            x: 12
            visible: bar.screen.showsDate
            text: bar.screen.dateText
            leftPadding: 36
            onClicked: datePicker.open()
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar_today"
                size: 18
                color: Theme.primary
            }
            DatePickerLoader {
                id: datePicker
                pickerName: bar.dateName + ".picker"
                initialDate: bar.screen.date
                firstDate: bar.screen.firstDate
                lastDate: bar.screen.lastDate
                onPicked: day => bar.screen.pickDate(day)
            }
        }
    }
}
