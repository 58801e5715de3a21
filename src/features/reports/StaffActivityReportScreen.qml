import QtQuick
import QtQuick.Controls
import Kelda.Core
import Kelda.Reports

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

    above: DayWeekMonthBar {
        screen: screen
        name: "staffPeriod"
        dateName: "staffDate"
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
