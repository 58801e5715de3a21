import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One row of the account page: icon, label, and at the end an arrow or the unread badge.
ItemDelegate {
    id: row
    property string iconName: ""
    property string label: ""
    property int badge: 0
    property color tint: Theme.text
    property color iconTint: Theme.primary
    property bool showArrow: true

    implicitHeight: 52
    leftPadding: 16
    rightPadding: 16
    background: Rectangle { color: row.hovered ? Theme.alpha(Theme.text, 0.05) : "transparent" }
    contentItem: RowLayout {
        spacing: 16
        Icon { name: row.iconName; size: 22; color: row.iconTint }
        Label {
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            color: Theme.ink(row.tint)
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "unreadBadge"
            visible: row.badge > 0
            Layout.preferredHeight: 22
            Layout.preferredWidth: Math.max(22, count.implicitWidth + 12)
            radius: 11
            color: Theme.primary
            Label {
                id: count
                objectName: "unreadBadgeCount"
                anchors.centerIn: parent
                text: row.badge
                textFormat: Text.PlainText
                // white on the dark look's pale primary would read at 1.7:1
                color: Theme.primaryText
                font.pixelSize: 12
                font.bold: true
            }
        }
        Icon {
            visible: row.showArrow && row.badge <= 0
            name: "chevron_right"
            size: 22
            color: Theme.textSecondary
        }
    }
}
