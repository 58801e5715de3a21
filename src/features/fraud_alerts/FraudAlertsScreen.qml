import QtQuick
import QtQuick.Layouts
import Kelda.Core
import Kelda.FraudAlerts

// "/fraud-alerts": the unreviewed alerts or all of them, one server page at a time.
ListPage {
    id: page
    pageTitle: "Fraud Alerts"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: screen.alerts.count === 0
    emptyText: screen.emptyText

    FraudAlertsScreenState { id: screen }
    Component.onCompleted: screen.open()

    above: ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 0
        Item {
            Layout.fillWidth: true
            implicitHeight: choice.height + 16
            SegmentedControl {
                id: choice
                objectName: "alertsChoice"
                x: 16
                y: 16
                width: Math.min(implicitWidth, parent.width - 32)
                options: ["Unreviewed", "All"]
                currentIndex: screen.unreviewedOnly ? 0 : 1
                onActivated: index => index === 0 ? screen.showUnreviewed() : screen.showAll()
            }
        }
        // a review whose outcome is unknown stays said above the list, also after the page was left
        WriteWarnings {
            Layout.fillWidth: true
            writes: screen.writes
        }
    }
    tools: RefreshNote {
        objectName: "alertsRefresh"
        refresh: screen.writes.refresh
    }
    below: [
        PagerRow {
            objectName: "alertsPager"
            width: parent.width
            page: screen.page
            pages: screen.pages
            onPrevious: screen.previousPage()
            onNext: screen.nextPage()
        }
    ]

    RefreshList {
        id: list
        model: screen.alerts
        query: screen.shownQuery
        bottomMargin: 16
        onRefresh: screen.load()
        delegate: FraudAlertCard {
            id: alertCard
            required property string transactionId
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            busy: screen.busyId.length > 0 && screen.busyId === alertCard.alertId
            onViewTransaction: screen.viewTransaction(alertCard.transactionId)
            onMarkReviewed: screen.markReviewed(alertCard.alertId)
        }
    }
}
