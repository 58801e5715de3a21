import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// One currency of a branch: its opening balance above its closing balance and movements.
ColumnLayout {
    id: block
    required property branchBalanceBlock balance
    signal editOpening()

    spacing: 6

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: openingRow.implicitHeight + 16
        radius: 8
        color: Theme.fieldFill

        RowLayout {
            id: openingRow
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            Icon { name: "account_balance_wallet"; size: 18; color: Theme.textSecondary }
            Label {
                Layout.fillWidth: true
                text: block.balance.openingText
                textFormat: Text.PlainText
                font.italic: !block.balance.openingSet
                color: Theme.text
                elide: Text.ElideRight
            }
            Icon {
                visible: block.balance.editable
                name: "edit"
                size: 16
                color: Theme.textSecondary
            }
        }
        MouseArea {
            objectName: "openingPanel:" + block.balance.currency
            anchors.fill: parent
            enabled: block.balance.editable
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: block.editOpening()
        }
    }

    Rectangle {
        id: closingBox
        readonly property color tone: block.balance.closingNegative ? Theme.red : Theme.indigo
        Layout.fillWidth: true
        implicitHeight: closingColumn.implicitHeight + 20
        radius: 8
        color: Theme.alpha(tone, 0.08)

        ColumnLayout {
            id: closingColumn
            anchors.fill: parent
            anchors.margins: 10
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: block.balance.closingLabel
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                }
                Label {
                    text: block.balance.closingText
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.ink(closingBox.tone)
                }
            }
            Label {
                Layout.fillWidth: true
                text: block.balance.movements
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
