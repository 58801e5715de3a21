import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Chat

// One contact of the chat list: role icon, name, last message or role, date and unread pill.
ItemDelegate {
    id: root
    property chatContactEntry card
    objectName: "contact-" + card.id
    // Tab reaches every contact; Return or Space opens the thread as a click does
    focusPolicy: Qt.TabFocus
    leftPadding: 12
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    background: Rectangle {
        radius: 12
        color: root.down ? Theme.fieldFill : Theme.card
        border.width: 1
        border.color: Theme.cardBorder
    }

    contentItem: RowLayout {
        id: row
        spacing: 12
        Rectangle {
            width: 40
            height: 40
            radius: 20
            color: root.card.roleTint
            Icon { anchors.centerIn: parent; name: "person"; size: 22; color: root.card.roleColor }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: Format.shownName(root.card.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: root.card.unread ? Font.ExtraBold : Font.Bold
                color: Theme.text
            }
            Label {
                objectName: "contactSubtitle"
                Layout.fillWidth: true
                text: root.card.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: root.card.unread ? Font.DemiBold : Font.Normal
                color: root.card.unread ? Theme.text : Theme.textSecondary
            }
        }
        ColumnLayout {
            spacing: 4
            Label {
                Layout.alignment: Qt.AlignRight
                visible: root.card.date !== ""
                text: root.card.date
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Theme.textSecondary
            }
            Rectangle {
                objectName: "unreadPill"
                Layout.alignment: Qt.AlignRight
                visible: root.card.unread
                implicitWidth: Math.max(22, pill.implicitWidth + 12)
                implicitHeight: 20
                radius: 10
                color: Theme.primary
                Label {
                    id: pill
                    anchors.centerIn: parent
                    text: root.card.unreadText
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.bold: true
                    color: Theme.primaryText
                }
            }
        }
    }
}
