import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Transactions

// One transfer of the list: who sends to whom, its code, day and creator, its amount over its
// status chip; a thin divider above every row but the first.
ItemDelegate {
    id: row
    // the row's texts, each a key of the list's rows
    required property string sender
    required property string recipient
    required property string subtitle
    required property string amount
    required property string status
    property bool divider: false
    // Tab reaches every row; Return or Space opens it as a click does
    focusPolicy: Qt.TabFocus

    topPadding: 12
    bottomPadding: 12
    leftPadding: 12
    rightPadding: 12

    Rectangle {
        visible: row.divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.divider
    }

    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            TransferNames {
                Layout.fillWidth: true
                sender: row.sender
                recipient: row.recipient
            }
            Label {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                elide: Text.ElideRight
                color: Theme.textSecondary
            }
        }
        ColumnLayout {
            spacing: 4
            Label {
                Layout.alignment: Qt.AlignRight
                text: row.amount
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
            }
            StatusChip {
                Layout.alignment: Qt.AlignRight
                status: row.status
            }
        }
    }
}
