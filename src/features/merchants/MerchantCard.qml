import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One linked shop in the merchants list: a tap opens its page; staff edit it from the pencil.
Item {
    id: card
    property var merchant: ({})
    signal opened()
    signal edit()
    implicitHeight: body.implicitHeight

    MouseArea {
        objectName: "openMerchant-" + (card.merchant.id || "")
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
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: implicitWidth > width
                    Layout.maximumWidth: implicitWidth
                    text: card.merchant.name || ""
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                VerifiedBadge { visible: card.merchant.verified === true; size: 15 }
                Item { Layout.fillWidth: true }
                StatusPill {
                    text: card.merchant.activeText || ""
                    tone: card.merchant.isActive ? Theme.green : Theme.red
                }
            }
            Label {
                text: card.merchant.payIdText || ""
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Label {
                visible: (card.merchant.commissionText || "").length > 0
                text: card.merchant.commissionText || ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.amber
            }
            Label {
                visible: card.merchant.isPlatform === true
                text: "Platform commission (1% on every payment)"
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            Flow {
                Layout.fillWidth: true
                visible: (card.merchant.balances || []).length > 0
                spacing: 16
                Repeater {
                    model: card.merchant.balances || []
                    Label {
                        required property var modelData
                        text: modelData.text
                        textFormat: Text.PlainText
                        font.bold: true
                        color: modelData.negative ? Theme.red : Theme.indigo
                    }
                }
            }
        }
        ToolButton {
            objectName: "editMerchant-" + (card.merchant.id || "")
            visible: card.merchant.editable === true
            Accessible.name: "Edit"
            contentItem: Icon { name: "edit"; size: 20; color: Theme.textSecondary }
            onClicked: card.edit()
        }
        Icon {
            visible: card.merchant.editable !== true
            name: "chevron_right"
            size: 22
            color: Theme.textSecondary
        }
    }
}
}
