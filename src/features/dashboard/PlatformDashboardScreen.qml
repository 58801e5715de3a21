import QtQuick
import QtQuick.Controls
import Kelda.Core
import Kelda.Dashboard

// The platform administrator's dashboard.
ListPage {
    id: page
    pageTitle: "Dashboard"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasStats
    retryable: true
    onRetry: screen.load()

    PlatformDashboardState { id: screen }
    Component.onCompleted: screen.open()

    tools: ToolButton {
        objectName: "refreshButton"
        contentItem: Icon { name: "refresh"; color: Theme.text; size: 22 }
        Accessible.name: "Refresh"
        onClicked: screen.load()
    }

    RefreshList {
        id: list
        objectName: "dashboardList"
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: rowLoader
            // the row's kind and what a row of that kind shows (DashboardRow)
            required property string kind
            required property string text
            required property dashboardHero hero
            required property var cards // statCard values
            required property var actions // quickAction values
            required property dashboardOrganization organization
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: {
                switch (kind) {
                case "hero": return heroRow
                case "stats": return statsRow
                case "quick": return quickRow
                case "title": return titleRow
                case "organization": return organizationRow
                default: return noteRow
                }
            }

            Component {
                id: heroRow
                HeroBalanceCard {
                    label: "PLATFORM VOLUME TODAY"
                    amount: rowLoader.hero.amount
                    subtitle: rowLoader.hero.subtitle
                    gradient: ["#0058D0", "#4D8ADE"]
                }
            }
            Component { id: statsRow; StatCardRow { columns: 2; cards: rowLoader.cards } }
            Component {
                id: quickRow
                QuickActionsGrid {
                    items: rowLoader.actions
                    onViewAll: screen.openRoute("/account")
                    onOpenRoute: route => screen.openRoute(route)
                }
            }
            Component { id: titleRow; SectionHeader { text: rowLoader.text; font.pixelSize: 16 } }
            Component {
                id: organizationRow
                DashboardOrganizationCard {
                    org: rowLoader.organization
                    onToggle: screen.toggleActive(rowLoader.organization.id)
                }
            }
            Component {
                id: noteRow
                Label {
                    text: rowLoader.text
                    textFormat: Text.PlainText
                    color: Theme.ink(Theme.grey)
                    topPadding: 16
                    bottomPadding: 16
                }
            }
        }
    }
}
