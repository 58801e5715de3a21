import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One entry of a customer's history: a transfer (swap tile, status chip, opens the transfer) or a
// merchant payment (receipt tile, no status, opens nothing).
Item {
    id: row
    // the entry's texts, each a key of the list's rows; "" where it does not apply
    required property string kind
    required property string transferId
    required property string title
    required property string subtitle
    required property string amount
    required property string status
    readonly property bool transfer: kind === "transfer"
    readonly property color tone: transfer ? Theme.primary : "#009688"
    signal opened()

    implicitHeight: Math.max(56, content.implicitHeight + 16)

    KeyOpener {
        objectName: "history-" + row.transferId
        visible: row.transfer
        onClicked: row.opened()
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.transfer
        cursorShape: row.transfer ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.opened()
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            radius: 10
            color: Theme.alpha(row.tone, 0.12)
            Icon {
                anchors.centerIn: parent
                name: row.transfer ? "swap_horiz" : "receipt"
                size: 20
                color: row.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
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
                visible: row.transfer
                status: row.status
            }
        }
    }
}
