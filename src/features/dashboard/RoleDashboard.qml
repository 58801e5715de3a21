import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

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
            required property var modelData
            required property int index
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: {
                switch (modelData.kind) {
                case "hero": return hero
                case "stats": return stats
                case "chart": return chart
                case "quick": return quick
                case "holdings": return holdings
                case "branchTable": return branchTable
                case "chips": return chips
                case "recentTitle": return recentTitle
                case "tx": return transfer
                case "title": return title
                default: return note
                }
            }

            Component {
                id: hero
                HeroBalanceCard {
                    label: "TODAY'S VOLUME"
                    amount: rowLoader.modelData.amount
                    subtitle: rowLoader.modelData.subtitle
                    gradient: ["#0058D0", "#4D8ADE"]
                    footer: Component { TodayStatusStrip { states: rowLoader.modelData.strip } }
                    actions: rowLoader.modelData.staffActions ? staffActions : []
                    property list<HeroCardAction> staffActions: [
                        HeroCardAction { icon: "send"; label: "New Transfer"; onTriggered: screen.openRoute("/transactions/new") },
                        HeroCardAction { icon: "point_of_sale"; label: "Collect Payment"; onTriggered: screen.openRoute("/collect-payment") }
                    ]
                }
            }
            Component { id: stats; StatCardRow { cards: rowLoader.modelData.cards } }
            Component {
                id: chart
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
                                    visible: rowLoader.modelData.values.length > 0
                                    values: rowLoader.modelData.values
                                    yTop: rowLoader.modelData.top
                                }
                                Label {
                                    anchors.centerIn: parent
                                    visible: rowLoader.modelData.values.length === 0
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
                            states: rowLoader.modelData.summary
                        }
                    }
                }
            }
            Component {
                id: quick
                QuickActionsGrid {
                    items: rowLoader.modelData.items
                    onViewAll: screen.openRoute("/account")
                    onOpenRoute: route => screen.openRoute(route)
                }
            }
            Component {
                id: holdings
                HoldingsCard {
                    tiles: rowLoader.modelData.tiles
                    onViewReport: screen.openRoute("/linked-companies-holdings")
                }
            }
            Component {
                id: branchTable
                BranchTable {
                    columns: rowLoader.modelData.columns
                    branches: rowLoader.modelData.branches
                    total: rowLoader.modelData.total
                }
            }
            Component {
                id: chips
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
                        model: rowLoader.modelData.names
                        delegate: TransferAgainChip {
                            required property var modelData
                            objectName: "transferAgainChip"
                            name: modelData
                            onClicked: screen.openRoute("/transactions/new")
                        }
                    }
                }
            }
            Component {
                id: recentTitle
                RowLayout {
                    SectionHeader { Layout.fillWidth: true; text: rowLoader.modelData.text; font.pixelSize: 16 }
                    TextButton {
                        objectName: "viewAllTransfers"
                        text: "View all"
                        onClicked: screen.openRoute("/transactions")
                    }
                }
            }
            Component {
                id: transfer
                RecentTransferCard {
                    objectName: "recentTransfer"
                    transfer: rowLoader.modelData.item
                    onClicked: screen.openTransfer(rowLoader.modelData.item.id)
                }
            }
            Component { id: title; SectionHeader { text: rowLoader.modelData.text; font.pixelSize: 16 } }
            Component {
                id: note
                Label {
                    text: rowLoader.modelData.text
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
