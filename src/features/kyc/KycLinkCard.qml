import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One KYC link as a list row; the row opens the details, the icon button asks to toggle the link.
Item {
    id: card
    objectName: "kycCard:" + card.linkId
    // the link's texts, each a key of the list's rows
    required property string linkId
    required property string title
    required property string subtitle
    required property string avatarName
    required property bool isActive
    required property string statusText
    required property string actionText
    required property string actionIcon
    property bool busy: false
    property bool actionEnabled: true
    signal opened()
    signal toggled()

    implicitHeight: frame.implicitHeight

    KeyOpener {
        objectName: "kycOpen:" + card.linkId
        radius: 12
        onClicked: card.opened()
    }
    // under the card, so the icon button keeps its own clicks
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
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
            name: card.avatarName
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
        BusyIndicator {
            visible: card.busy
            running: visible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
        }
        StatusPill {
            visible: !card.busy
            text: card.statusText
            tone: card.isActive ? Theme.green : Theme.red
        }
        ToolButton {
            id: action
            objectName: "kycToggle:" + card.linkId
            visible: !card.busy
            enabled: card.actionEnabled
            Accessible.name: card.actionText
            ToolTip.visible: hovered
            ToolTip.text: card.actionText
            contentItem: Icon {
                name: card.actionIcon
                size: 22
                color: card.isActive ? Theme.red : Theme.green
            }
            onClicked: card.toggled()
        }
    }
}
}
