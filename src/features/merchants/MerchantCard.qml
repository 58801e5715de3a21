import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One linked shop in the merchants list: a tap opens its page; staff edit it from the pencil.
Item {
    id: card
    // the shop's texts, each a key of the list's rows
    property string merchantId
    required property string name
    required property bool verified
    required property bool isActive
    required property string activeText
    required property string payIdText
    required property string commissionText
    required property bool isPlatform
    required property var balances
    required property bool editable
    signal opened()
    signal edit()
    implicitHeight: body.implicitHeight

    KeyOpener {
        objectName: "merchant-" + card.merchantId
        radius: body.radius
        onClicked: card.opened()
    }
    MouseArea {
        objectName: "openMerchant-" + card.merchantId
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
                name: card.name
                verified: card.verified
                statusText: card.activeText
                active: card.isActive
            }
            Label {
                text: card.payIdText
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Label {
                visible: card.commissionText.length > 0
                text: card.commissionText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.ink(Theme.amber)
            }
            Label {
                visible: card.isPlatform
                text: "Platform commission (1% on every payment)"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Flow {
                Layout.fillWidth: true
                visible: card.balances.length > 0
                spacing: 16
                Repeater {
                    model: card.balances
                    Label {
                        required property var modelData
                        text: modelData.text
                        textFormat: Text.PlainText
                        font.bold: true
                        color: modelData.negative ? Theme.ink(Theme.red) : Theme.indigo
                    }
                }
            }
        }
        ToolButton {
            objectName: "editMerchant-" + card.merchantId
            visible: card.editable
            Accessible.name: "Edit"
            contentItem: Icon { name: "edit"; size: 20; color: Theme.textSecondary }
            onClicked: card.edit()
        }
        Icon {
            visible: !card.editable
            name: "chevron_right"
            size: 22
            color: Theme.textSecondary
        }
    }
}
}
