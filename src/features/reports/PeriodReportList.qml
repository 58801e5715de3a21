import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports
import Kelda.Transactions

// A loaded report: the stat cards two to a row, the chart of its points, then By Branch and All
// Transactions, all rows of the state's one list. Pulling it down loads the period again.
// `screen` is a report page's state.
RefreshList {
    id: list
    required property PeriodReportScreenState screen
    objectName: "reportList"
    model: list.screen.rows
    onRefresh: list.screen.load()
    // the period bar when it scrolls with the report (in its header)
    property Item periodBar: null
    // another period's report opens at its figures, not at the place read in the last one: the
    // figures follow the period bar, which stays where it stood while it shows (it was just
    // pressed, and nothing moves under the pointer), else comes back to the top
    Connections {
        target: list.screen
        function onPeriodChanged() {
            if (!list.periodBar) {
                list.positionViewAtBeginning()
                return
            }
            const top = list.periodBar.mapToItem(list.contentItem, 0, 0).y
            if (top < list.contentY || top + list.periodBar.height > list.contentY + list.height)
                list.contentY = Math.max(list.originY - list.topMargin, top - 8)
        }
    }

    delegate: Loader {
        id: row
        // the row's kind and what a row of that kind shows
        required property string kind
        required property string text
        required property var cards // reportCard values
        required property reportChart chart
        required property string figure
        required property reportTransfer transfer
        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        sourceComponent: ({ cards: cardsRow, chart: chartRow, heading: headingRow, branch: branchRow })[kind] || transferRow

        Component {
            id: cardsRow
            GridLayout {
                columns: 2
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    model: row.cards
                    ReportStatCard {
                        required property reportCard modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        stat: modelData
                    }
                }
            }
        }
        Component {
            id: chartRow
            ColumnLayout {
                spacing: 12
                SectionHeader {
                    Layout.topMargin: 8
                    text: row.text
                }
                ListCard {
                    Layout.fillWidth: true
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 180
                        BarChart {
                            objectName: "reportChart"
                            anchors.fill: parent
                            visible: row.chart.values.length > 0
                            values: row.chart.values
                            yTop: row.chart.top
                        }
                        Label {
                            objectName: "reportChartEmpty"
                            anchors.centerIn: parent
                            visible: row.chart.values.length === 0
                            text: "No data for this period"
                            textFormat: Text.PlainText
                            color: Theme.ink(Theme.grey)
                        }
                    }
                }
            }
        }
        Component {
            id: headingRow
            SectionHeader {
                objectName: "reportHeading"
                topPadding: 8
                text: row.text
            }
        }
        Component {
            id: branchRow
            ListCard {
                padding: 12
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        objectName: "branchRowLabel"
                        Layout.fillWidth: true
                        text: row.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text
                    }
                    Label {
                        text: row.figure
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                }
            }
        }
        Component {
            id: transferRow
            ListCard {
                id: transferCard
                objectName: "reportTransfer"
                padding: 12
                TapHandler {
                    enabled: list.screen.transfersOpen
                    onTapped: list.screen.openTransfer(row.transfer.id)
                }
                // the card lays out what it holds: the opener lies on the card itself, over it,
                // and opens the transfer as a tap does
                KeyOpener {
                    objectName: "reportTransfer-" + row.transfer.id
                    parent: transferCard
                    radius: transferCard.radius
                    enabled: list.screen.transfersOpen
                    onClicked: list.screen.openTransfer(row.transfer.id)
                }
                HoverHandler {
                    enabled: list.screen.transfersOpen
                    cursorShape: Qt.PointingHandCursor
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TransferNames {
                            Layout.fillWidth: true
                            sender: row.transfer.sender
                            recipient: row.transfer.recipient
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.transfer.txId
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                    ColumnLayout {
                        spacing: 4
                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: row.transfer.amount
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.text
                        }
                        StatusChip {
                            Layout.alignment: Qt.AlignRight
                            status: row.transfer.status
                        }
                    }
                }
            }
        }
    }
}
