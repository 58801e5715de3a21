import QtQuick
import Kelda

// "/platform-reports": the platform's report of a day, week or month; a transfer opens its page.
ListPage {
    id: page
    pageTitle: "Transaction Monitoring"
    loading: report.loading
    error: report.error
    hasError: report.hasError
    empty: !report.hasResult
    emptyText: ""

    PlatformReportsScreenState { id: report }
    Component.onCompleted: report.open()

    above: ReportPeriodBar {
        width: parent ? parent.width : 0
        screen: report
    }

    PeriodReportList { screen: report }
}
