import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A recent recipient: initials avatar and name; a tap starts a new transfer.
AbstractButton {
    id: chip
    property string name: ""
    implicitHeight: 44
    implicitWidth: row.implicitWidth + 24
    background: Rectangle {
        radius: height / 2
        color: chip.hovered ? Theme.alpha(Theme.primary, 0.08) : Theme.card
        border.width: 1
        border.color: Theme.cardBorder
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8
            CircleAvatarInitials { name: chip.name; radius: 14 }
            Label {
                Layout.maximumWidth: 180
                text: Format.shownName(chip.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
            }
        }
    }
}
