import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The shop found to send to: its name and Pay ID, and the agencies both are linked to.
Rectangle {
    id: card
    required property SendMoneyScreenState sendState
    objectName: "peerCard"
    implicitHeight: peerColumn.implicitHeight + 24
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.divider
    ColumnLayout {
        id: peerColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 8
                color: Theme.alpha(Theme.primary, 0.12)
                Icon { anchors.centerIn: parent; name: "business"; size: 24; color: Theme.primary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 4
                    Label {
                        objectName: "peerName"
                        Layout.maximumWidth: peerColumn.width - 140
                        text: card.sendState.recipient.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        color: Theme.text
                    }
                    VerifiedBadge { visible: card.sendState.recipient.verified; size: 15 }
                }
                Label {
                    // fills, so that the column does and the check sits at the card's end
                    Layout.fillWidth: true
                    text: card.sendState.recipient.payIdText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                }
            }
            Icon { objectName: "peerCheck"; name: "check_circle"; size: 24; color: Theme.green }
        }
        Label {
            objectName: "sharedAgencies"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.sendState.recipient.agenciesLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.textSecondary
        }
    }
}
