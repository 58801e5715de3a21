import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// "Linked Companies Holdings": one tile per currency of what the linked businesses hold.
ListCard {
    id: card
    property var tiles: [] // holdingTile values
    signal viewReport()

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: "Linked Companies Holdings"
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            color: Theme.text
        }
        TextButton {
            objectName: "holdingsReport"
            text: "View report"
            onClicked: card.viewReport()
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: card.tiles
            Rectangle {
                id: entry
                required property holdingTile modelData
                readonly property color tone: modelData.negative ? Theme.red : Theme.indigo
                width: 260
                height: tileColumn.implicitHeight + 28
                radius: 14
                color: Theme.solid(tone)
                ColumnLayout {
                    id: tileColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    spacing: 2
                    Label {
                        text: entry.modelData.currency
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.brandText
                    }
                    Label {
                        text: "TOTAL HELD"
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.letterSpacing: 1
                        color: Qt.rgba(1, 1, 1, 0.8) // reads on the tile's shade
                    }
                    Label {
                        objectName: "holdingsTotal"
                        Layout.fillWidth: true
                        text: entry.modelData.total
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 22
                        font.bold: true
                        color: entry.modelData.negative ? Theme.negativeOnTile : Theme.brandText
                    }
                }
            }
        }
    }
}
