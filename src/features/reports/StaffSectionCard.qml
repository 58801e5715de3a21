import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Reports

// One side of a staff report: its totals per currency as chips and its first transfers.
ListCard {
    id: card
    required property staffSection section
    readonly property color tone: section.tone === "green" ? Theme.green : Theme.brand
    objectName: "staffSection"

    RowLayout {
        spacing: 10
        Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            color: Theme.alpha(card.tone, 0.12)
            Icon { anchors.centerIn: parent; name: card.section.icon; size: 18; color: card.tone }
        }
        Label {
            text: card.section.text
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
        }
    }

    Label {
        objectName: "staffNoActivity"
        visible: card.section.empty
        text: "No activity in this period"
        textFormat: Text.PlainText
        color: Theme.ink(Theme.grey)
    }

    Flow {
        Layout.fillWidth: true
        visible: !card.section.empty
        spacing: 8
        Repeater {
            model: card.section.chips
            Rectangle {
                id: chip
                required property staffChip modelData
                implicitWidth: chipColumn.implicitWidth + 20
                implicitHeight: chipColumn.implicitHeight + 12
                radius: 10
                color: Theme.alpha(card.tone, 0.08)
                border.width: 1
                border.color: Theme.alpha(card.tone, 0.3)
                Column {
                    id: chipColumn
                    anchors.centerIn: parent
                    Label {
                        objectName: "staffChip"
                        text: chip.modelData.text
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        color: Theme.text
                    }
                    Label {
                        visible: chip.modelData.fees.length > 0
                        text: chip.modelData.fees
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.ink(Theme.grey)
                    }
                }
            }
        }
    }

    Repeater {
        model: card.section.lines
        RowLayout {
            id: line
            required property staffLine modelData
            Layout.fillWidth: true
            spacing: 12
            Label {
                objectName: "staffRowName"
                Layout.fillWidth: true
                text: Format.shownName(line.modelData.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.text
            }
            Label {
                text: line.modelData.amount
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: Theme.text
            }
        }
    }

    Label {
        objectName: "staffMore"
        visible: card.section.more.length > 0
        text: card.section.more
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.italic: true
        color: Theme.ink(Theme.grey)
    }
}
