import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// One door card of the choice pages; the whole card reacts to a click.
AbstractButton {
    id: card
    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property color doorColor: Doors.business

    Layout.fillWidth: true
    padding: 16
    hoverEnabled: true
    Accessible.name: title
    Accessible.description: subtitle

    background: Rectangle {
        radius: 18
        color: Theme.alpha(Theme.divider, 0.35)
        border.width: 1
        border.color: Theme.alpha(card.doorColor, 0.18)

        Ripple {
            anchors.fill: parent
            clipRadius: 18
            anchor: card
            pressed: card.pressed
            active: card.down || card.visualFocus || card.hovered
            color: card.Material.rippleColor
        }
    }

    contentItem: RowLayout {
        spacing: 16
        GradientTile {
            color: card.doorColor
            icon: card.iconName
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
