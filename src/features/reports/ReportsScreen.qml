import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports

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
    // the state by a name the header's parts do not shadow
    readonly property ReportsScreenState reports: screen
    Component.onCompleted: screen.open()

    // the summary as tall as its branches, above the report in the page's one scroll
    PeriodReportList {
        id: report
        screen: screen
        header: ColumnLayout {
            Component.onCompleted: report.periodBar = shownBar
            width: report.width - report.leftMargin - report.rightMargin
            spacing: 0
            CashSummaryCard {
                Layout.fillWidth: true
                visible: page.reports.hasCashSummary
                screen: page.reports
            }
            ReportPeriodBar {
                id: shownBar
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                screen: page.reports
            }
        }
    }
}
