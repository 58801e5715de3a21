import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// One linked shop in the merchants list: a tap opens its page; staff edit it from the pencil.
Item {
    id: card
    required property shopEntry shop
    signal opened()
    signal edit()
    implicitHeight: body.implicitHeight

    KeyOpener {
        objectName: "merchant-" + card.shop.id
        radius: body.radius
        onClicked: card.opened()
    }
    MouseArea {
        objectName: "openMerchant-" + card.shop.id
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }

    ListCard {
    id: body
    anchors.left: parent.left
    anchors.right: parent.right

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            ShopNameRow {
                Layout.fillWidth: true
                name: card.shop.name
                verified: card.shop.verified
                statusText: card.shop.activeText
                active: card.shop.isActive
            }
            Label {
                text: card.shop.payIdText
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Label {
                visible: card.shop.commissionText.length > 0
                text: card.shop.commissionText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.ink(Theme.amber)
            }
            Label {
                visible: card.shop.isPlatform
                text: "Platform commission (1% on every payment)"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Flow {
                Layout.fillWidth: true
                visible: card.shop.balances.length > 0
                spacing: 16
                Repeater {
                    model: card.shop.balances
                    Label {
                        required property merchantBalanceRow modelData
                        text: modelData.text
                        textFormat: Text.PlainText
                        font.bold: true
                        color: modelData.negative ? Theme.ink(Theme.red) : Theme.indigo
                    }
                }
            }
        }
        ToolButton {
            objectName: "editMerchant-" + card.shop.id
            visible: card.shop.editable
            Accessible.name: "Edit"
            contentItem: Icon { name: "edit"; size: 20; color: Theme.textSecondary }
            onClicked: card.edit()
        }
        Icon {
            visible: !card.shop.editable
            name: "chevron_right"
            size: 22
            color: Theme.textSecondary
        }
    }
}
}
