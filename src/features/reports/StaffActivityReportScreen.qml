import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One staff member's activity report, pushed by the staff pages; "Save as PDF" exports it.
ListPage {
    id: page
    property string userId: ""
    property string name: ""

    pageTitle: screen.title
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasReport
    retryable: true
    onRetry: screen.load()

    StaffActivityReportScreenState {
        id: screen
        userId: page.userId
        name: page.name
    }
    Component.onCompleted: screen.open()

    tools: [
        ToolButton {
            id: pdfButton
            objectName: "savePdf"
            visible: screen.hasReport
            enabled: !screen.exporting
            Accessible.name: "Save as PDF"
            ToolTip.visible: hovered
            ToolTip.text: "Save as PDF"
            onClicked: screen.exportPdf()
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                Icon { anchors.centerIn: parent; visible: !screen.exporting; name: "picture_as_pdf"; size: 24; color: Theme.text }
                BusyIndicator { anchors.centerIn: parent; visible: screen.exporting; running: visible; width: 22; height: 22 }
            }
        }
    ]

    above: RowLayout {
        width: parent ? parent.width : 0
        spacing: 12
        Item { implicitWidth: 4 }
        SegmentedControl {
            objectName: "staffPeriod"
            Layout.topMargin: 12
            options: ["Day", "Week", "Month"]
            currentIndex: screen.periodIndex
            onActivated: index => screen.setPeriodIndex(index)
        }
        TextButton {
            objectName: "staffDate"
            Layout.topMargin: 12
            visible: screen.showsDate
            text: screen.dateText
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
                pickerName: "staffDate.picker"
                initialDate: screen.date
                firstDate: screen.firstDate
                lastDate: screen.lastDate
                onPicked: day => screen.pickDate(day)
            }
        }
        Item { Layout.fillWidth: true }
    }

    RefreshList {
        objectName: "staffReportList"
        model: screen.rows
        query: screen.periodIndex + " " + screen.dateText
        onRefresh: screen.load()
        delegate: Loader {
            id: row
            required property string kind
            required property string text
            required property staffSection section
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: kind === "range" ? rangeRow : sectionCard

            Component {
                id: rangeRow
                Label {
                    objectName: "staffRange"
                    text: row.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.ink(Theme.grey)
                }
            }
            Component {
                id: sectionCard
                StaffSectionCard { section: row.section }
            }
        }
    }
}
