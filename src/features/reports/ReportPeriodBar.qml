import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports

// The report type selector over the period row: back arrow, the period (the day as a button that
// opens the date picker), forward arrow. `screen` is a report page's state.
ColumnLayout {
    id: bar
    required property PeriodReportScreenState screen
    spacing: 8

    SegmentedControl {
        objectName: "reportType"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 12
        options: ["Daily", "Weekly", "Monthly"]
        currentIndex: bar.screen.typeIndex
        onActivated: index => bar.screen.setTypeIndex(index)
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        // as high for a week or a month as for a day's date button, so nothing under it moves
        Layout.preferredHeight: Math.max(periodDate.implicitHeight, stepBackButton.implicitHeight)
        spacing: 8
        ToolButton {
            id: stepBackButton
            objectName: "stepBack"
            Accessible.name: "Previous period"
            contentItem: Icon { name: "chevron_left"; size: 24; color: Theme.text }
            onClicked: bar.screen.stepBack()
        }
        TextButton {
            id: periodDate
            objectName: "periodDate"
            visible: bar.screen.isDaily
            text: bar.screen.periodLabel
            font.weight: Font.DemiBold
            onClicked: datePicker.open()
            DatePickerLoader {
                id: datePicker
                pickerName: "periodDate.picker"
                initialDate: bar.screen.date
                firstDate: bar.screen.firstDate
                lastDate: bar.screen.lastDate
                onPicked: day => bar.screen.pickDate(day)
            }
        }
        Label {
            objectName: "periodLabel"
            visible: !bar.screen.isDaily
            text: bar.screen.periodLabel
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
            enabled: bar.screen.canStepForward
            contentItem: Icon { name: "chevron_right"; size: 24; color: forward.enabled ? Theme.text : Theme.grey }
            onClicked: bar.screen.stepForward()
        }
    }

    // lets the bar take the width it is given, so its rows sit in the middle
    Item { Layout.fillWidth: true }
}
