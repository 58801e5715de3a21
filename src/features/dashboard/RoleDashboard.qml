import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// The dashboard of administrators, branch managers and tellers, in one scrolling column.
ListPage {
    id: page
    pageTitle: "Dashboard"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: !screen.hasStats
    retryable: true
    onRetry: screen.load()

    RoleDashboardState { id: screen }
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
            required property dashboardChart chart
            required property var actions // quickAction values
            required property var tiles // holdingTile values
            required property branchTableCard table
            required property var names // strings
            required property recentTransfer transfer
            required property int index
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: {
                switch (kind) {
                case "hero": return heroRow
                case "stats": return statsRow
                case "chart": return chartRow
                case "quick": return quickRow
                case "holdings": return holdingsRow
                case "branchTable": return branchTableRow
                case "chips": return chipsRow
                case "recentTitle": return recentTitleRow
                case "tx": return transferRow
                case "title": return titleRow
                default: return noteRow
                }
            }

            Component {
                id: heroRow
                HeroBalanceCard {
                    label: "TODAY'S VOLUME"
                    amount: rowLoader.hero.amount
                    subtitle: rowLoader.hero.subtitle
                    gradient: ["#0058D0", "#4D8ADE"]
                    footer: Component { TodayStatusStrip { states: rowLoader.hero.strip } }
                    actions: rowLoader.hero.staffActions ? staffActions : []
                    property list<HeroCardAction> staffActions: [
                        HeroCardAction { icon: "send"; label: "New Transfer"; onTriggered: screen.openRoute("/transactions/new") },
                        HeroCardAction { icon: "point_of_sale"; label: "Collect Payment"; onTriggered: screen.openRoute("/collect-payment") }
                    ]
                }
            }
            Component { id: statsRow; StatCardRow { cards: rowLoader.cards } }
            Component {
                id: chartRow
                ColumnLayout {
                    spacing: 8
                    SectionHeader { text: "Last 30 Days"; font.pixelSize: 16 }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ListCard {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 2
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: 180
                                LineChart {
                                    objectName: "volumeChart"
                                    anchors.fill: parent
                                    visible: rowLoader.chart.values.length > 0
                                    values: rowLoader.chart.values
                                    yTop: rowLoader.chart.top
                                }
                                Label {
                                    anchors.centerIn: parent
                                    visible: rowLoader.chart.values.length === 0
                                    text: "No data yet"
                                    textFormat: Text.PlainText
                                    color: Theme.ink(Theme.grey)
                                }
                            }
                        }
                        TodaySummaryCard {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            states: rowLoader.chart.summary
                        }
                    }
                }
            }
            Component {
                id: quickRow
                QuickActionsGrid {
                    items: rowLoader.actions
                    onViewAll: screen.openRoute("/account")
                    onOpenRoute: route => screen.openRoute(route)
                }
            }
            Component {
                id: holdingsRow
                HoldingsCard {
                    tiles: rowLoader.tiles
                    onViewReport: screen.openRoute("/linked-companies-holdings")
                }
            }
            Component {
                id: branchTableRow
                BranchTable {
                    columns: rowLoader.table.columns
                    branches: rowLoader.table.branches
                    total: rowLoader.table.total
                }
            }
            Component {
                id: chipsRow
                ColumnLayout {
                    spacing: 8
                    SectionHeader { text: "Transfer Again"; font.pixelSize: 16 }
                    ListView {
                        objectName: "transferAgainStrip"
                        Layout.fillWidth: true
                        implicitHeight: 48
                        orientation: ListView.Horizontal
                        spacing: 8
                        clip: true
                        // chips are made as they come into view, never ahead in the background: the
                        // page's list lets this row go (scrolled away, pushed down by the rows above)
                        // with its context, and a chip still being made then could not be
                        cacheBuffer: 0
                        model: rowLoader.names
                        delegate: TransferAgainChip {
                            required property string modelData
                            objectName: "transferAgainChip"
                            name: modelData
                            onClicked: screen.openRoute("/transactions/new")
                        }
                    }
                }
            }
            Component {
                id: recentTitleRow
                RowLayout {
                    SectionHeader { Layout.fillWidth: true; text: rowLoader.text; font.pixelSize: 16 }
                    TextButton {
                        objectName: "viewAllTransfers"
                        text: "View all"
                        onClicked: screen.openRoute("/transactions")
                    }
                }
            }
            Component {
                id: transferRow
                RecentTransferCard {
                    objectName: "recentTransfer"
                    transfer: rowLoader.transfer
                    onClicked: screen.openTransfer(rowLoader.transfer.id)
                }
            }
            Component { id: titleRow; SectionHeader { text: rowLoader.text; font.pixelSize: 16 } }
            Component {
                id: noteRow
                Label {
                    text: rowLoader.text
                    textFormat: Text.PlainText
                    color: Theme.ink(Theme.grey)
                    horizontalAlignment: Text.AlignHCenter
                    topPadding: 16
                    bottomPadding: 16
                }
            }
        }
    }
}
