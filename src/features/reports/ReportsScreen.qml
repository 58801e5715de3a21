import QtQuick
import QtQuick.Layouts
import Kelda

// "/reports": the Branch Cash Summary, then the organization's report of a day, week or month.
ListPage {
    id: page
    pageTitle: "Reports"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasResult
    emptyText: ""

    ReportsScreenState { id: screen }
    Component.onCompleted: screen.open()

    above: ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 0
        CashSummaryCard {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16
            visible: screen.hasCashSummary
            // on a short window the summary scrolls inside a quarter of the page, so the report
            // under it keeps room to be read
            maxHeight: Math.max(120, Math.min(260, page.height / 4))
            screen: screen
        }
        ReportPeriodBar {
            Layout.fillWidth: true
            screen: screen
        }
    }

    PeriodReportList { screen: screen }
}
