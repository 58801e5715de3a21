import QtQuick
import QtQuick.Controls
import Kelda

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
        objectName: "dashboardList"
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: rowLoader
            required property var modelData
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: {
                switch (modelData.kind) {
                case "hero": return hero
                case "stats": return stats
                case "quick": return quick
                case "title": return title
                case "organization": return organization
                default: return note
                }
            }

            Component {
                id: hero
                HeroBalanceCard {
                    label: "PLATFORM VOLUME TODAY"
                    amount: rowLoader.modelData.amount
                    subtitle: rowLoader.modelData.subtitle || ""
                    gradient: ["#0058D0", "#4D8ADE"]
                }
            }
            Component { id: stats; StatCardRow { columns: 2; cards: rowLoader.modelData.cards } }
            Component {
                id: quick
                QuickActionsGrid {
                    items: rowLoader.modelData.items
                    onViewAll: screen.openRoute("/account")
                    onOpenRoute: route => screen.openRoute(route)
                }
            }
            Component { id: title; SectionHeader { text: rowLoader.modelData.text; font.pixelSize: 16 } }
            Component {
                id: organization
                DashboardOrganizationCard {
                    org: rowLoader.modelData.item
                    onToggle: screen.toggleActive(rowLoader.modelData.item.id)
                }
            }
            Component {
                id: note
                Label {
                    text: rowLoader.modelData.text
                    textFormat: Text.PlainText
                    color: Theme.ink(Theme.grey)
                    topPadding: 16
                    bottomPadding: 16
                }
            }
        }
    }
}
