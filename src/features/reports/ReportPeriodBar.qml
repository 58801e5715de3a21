import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// The report type selector over the period row: back arrow, the period (the day as a button that
// opens the date picker), forward arrow. `screen` is a report page's state.
ColumnLayout {
    id: bar
    property var screen: null
    spacing: 8

    SegmentedControl {
        objectName: "reportType"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 12
        options: ["Daily", "Weekly", "Monthly"]
        currentIndex: bar.screen ? bar.screen.typeIndex : 0
        onActivated: index => bar.screen.setTypeIndex(index)
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        ToolButton {
            objectName: "stepBack"
            Accessible.name: "Previous period"
            contentItem: Icon { name: "chevron_left"; size: 24; color: Theme.text }
            onClicked: bar.screen.stepBack()
        }
        TextButton {
            objectName: "periodDate"
            visible: bar.screen ? bar.screen.isDaily : false
            text: bar.screen ? bar.screen.periodLabel : ""
            font.weight: Font.DemiBold
            onClicked: datePicker.open()
            DatePickerLoader {
                id: datePicker
                pickerName: "periodDate.picker"
                initialDate: bar.screen ? bar.screen.date : new Date()
                firstDate: bar.screen ? bar.screen.firstDate : new Date(2020, 0, 1)
                lastDate: bar.screen ? bar.screen.lastDate : new Date()
                onPicked: day => bar.screen.pickDate(day)
            }
        }
        Label {
            objectName: "periodLabel"
            visible: bar.screen ? !bar.screen.isDaily : false
            text: bar.screen ? bar.screen.periodLabel : ""
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            color: Theme.text
            leftPadding: 8
            rightPadding: 8
        }
        ToolButton {
            id: forward
            objectName: "stepForward"
            Accessible.name: "Next period"
            enabled: bar.screen ? bar.screen.canStepForward : false
            contentItem: Icon { name: "chevron_right"; size: 24; color: forward.enabled ? Theme.text : Theme.grey }
            onClicked: bar.screen.stepForward()
        }
    }

    // lets the bar take the width it is given, so its rows sit in the middle
    Item { Layout.fillWidth: true }
}
