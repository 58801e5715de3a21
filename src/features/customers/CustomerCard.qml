import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One customer as a list card: the avatar, the name over the phone, and a green mark when the
// customer has an ID number on file, else a chevron. The whole card opens the customer.
Item {
    id: card
    // the customer's texts, each a key of the list's rows
    required property string customerId
    required property string name
    required property string phone
    required property bool hasIdNumber
    signal opened()
    implicitHeight: frame.implicitHeight

    KeyOpener {
        objectName: "customer-" + card.customerId
        radius: frame.radius
        onClicked: card.opened()
    }
    ListCard {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        padding: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CircleAvatarInitials {
                radius: 20
                name: card.name
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(card.name)
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.text
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: card.phone
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
            Icon {
                objectName: card.hasIdNumber ? "idOnFile" : "chevron"
                name: card.hasIdNumber ? "verified_user" : "chevron_right"
                size: 22
                color: card.hasIdNumber ? Theme.green : Theme.grey
            }
        }
    }

    // over the card: nothing on it takes clicks of its own
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }
}
