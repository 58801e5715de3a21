import QtQuick
import Kelda.Core
import Kelda.Reports

// "/platform-reports": the platform's report of a day, week or month; a transfer opens its page.
ListPage {
    id: page
    pageTitle: "Transaction Monitoring"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasResult
    emptyText: ""

    PlatformReportsScreenState { id: screen }
    Component.onCompleted: screen.open()

    above: ReportPeriodBar {
        width: parent ? parent.width : 0
        screen: screen
    }

    PeriodReportList { screen: screen }
}
