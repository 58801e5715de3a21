import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports

// The Branch Cash Summary: each branch's closing balance per currency with how it came about,
// as tall as its branches (the page scrolls, not the card).
Rectangle {
    id: card
    required property ReportsScreenState screen
    objectName: "cashSummary"
    implicitHeight: title.implicitHeight + branches.implicitHeight + 2 * 14 + 8
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    RowLayout {
        id: title
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 8
        Icon { name: "account_balance_wallet"; size: 20; color: Theme.primary }
        Label {
            text: "Branch Cash Summary"
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            text: card.screen.cashSummaryMonth
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: Theme.ink(Theme.grey)
        }
    }

    ColumnLayout {
        id: branches
        objectName: "cashBranches"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: title.bottom
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        spacing: 0
        Repeater {
            model: card.screen.cashBranches
            delegate: ColumnLayout {
                id: branch
                required property string name
                required property var balances // cashBalance values
                required property int index
                Layout.fillWidth: true
                spacing: 4
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    visible: branch.index > 0
                    implicitHeight: 1
                    color: Theme.divider
                }
                Label {
                    objectName: "cashBranchName"
                    Layout.fillWidth: true
                    text: Format.shownName(branch.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                    color: Theme.text
                }
                Repeater {
                    model: branch.balances
                    ColumnLayout {
                        id: balance
                        required property cashBalance modelData
                        Layout.fillWidth: true
                        spacing: 0
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: balance.modelData.currency
                                textFormat: Text.PlainText
                                color: Theme.ink(Theme.grey)
                            }
                            Label {
                                objectName: "cashClosing"
                                text: balance.modelData.closing
                                textFormat: Text.PlainText
                                font.bold: true
                                color: balance.modelData.negative ? Theme.ink(Theme.red) : Theme.ink(Theme.brand)
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: balance.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 11
                            color: Theme.ink(Theme.grey)
                        }
                    }
                }
            }
        }
    }
}
