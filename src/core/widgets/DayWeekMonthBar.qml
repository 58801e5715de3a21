import QtQuick
import QtQuick.Layouts
import Kelda

// "Day", "Week", "Month", and for a day the date that opens the date picker: the row above a page
// over a period. `name` names the period control; the date button is `dateName`.
RowLayout {
    id: bar
    required property DayWeekMonthScreenState screen
    property string name: "periodControl"
    property string dateName: "dateButton"
    width: parent ? parent.width : 0
    spacing: 12
    Item { implicitWidth: 4 }
    SegmentedControl {
        objectName: bar.name
        Layout.topMargin: 12
        options: ["Day", "Week", "Month"]
        currentIndex: bar.screen.periodIndex
        onActivated: index => bar.screen.setPeriodIndex(index)
    }
    TextButton {
        objectName: bar.dateName
        Layout.topMargin: 12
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
    Item { Layout.fillWidth: true }
}
