import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// One supply: its route and status, the amount, notes, who asked and when, and its decisions.
ListCard {
    id: card
    property supplyEntry supply
    // no decision may start while one runs anywhere on the page
    property bool deciding: false
    signal decide(string decision)

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: card.supply.route
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
            elide: Text.ElideRight
        }
        StatusPill {
            text: card.supply.status
            tone: card.supply.statusColor
        }
    }
    Label {
        text: card.supply.amountText
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.bold: true
        color: Theme.indigo
    }
    Label {
        Layout.fillWidth: true
        visible: card.supply.notes.length > 0
        text: card.supply.notes
        textFormat: Text.PlainText
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        text: card.supply.byline
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
    RowLayout {
        visible: card.supply.buttons.length > 0
        Layout.alignment: Qt.AlignRight
        spacing: 8
        Repeater {
            model: card.supply.buttons
            delegate: Item {
                id: slot
                required property supplyButton modelData
                implicitWidth: card.supply.busy ? 40 : button.implicitWidth
                implicitHeight: 40
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: card.supply.busy
                    running: visible
                }
                Button {
                    id: button
                    objectName: "supply-" + slot.modelData.decision + ":" + card.supply.id
                    anchors.fill: parent
                    visible: !card.supply.busy
                    enabled: !card.deciding
                    flat: !slot.modelData.filled
                    highlighted: slot.modelData.filled
                    Material.background: slot.modelData.filled ? Theme.brand : "transparent"
                    text: slot.modelData.label
                    icon.source: ""
                    contentItem: Row {
                        spacing: 6
                        Icon {
                            visible: slot.modelData.icon.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            name: slot.modelData.icon
                            size: 18
                            color: slot.modelData.filled ? "white" : (button.enabled ? Theme.primary : Theme.grey)
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: slot.modelData.label
                            textFormat: Text.PlainText
                            color: slot.modelData.filled ? Theme.brandText : (button.enabled ? Theme.primary : Theme.ink(Theme.grey))
                        }
                    }
                    background: Rectangle {
                        implicitHeight: 40
                        radius: 8
                        color: slot.modelData.filled ? (button.enabled ? Theme.brand : Theme.grey) : "transparent"
                        border.width: slot.modelData.filled ? 0 : 1
                        border.color: button.enabled ? Theme.primary : Theme.grey
                    }
                    onClicked: card.decide(slot.modelData.decision)
                }
            }
        }
    }
}
