import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core

// A page's floating button (a ListPage's `action`): a round 56 by 56 icon that assistive tools
// read as `label`, or, when `extended`, the icon and `label` side by side in a rounded pill.
RoundButton {
    id: button
    property string iconName: "add"
    property string label
    property bool extended: false
    height: 56
    width: extended ? pill.implicitWidth + 40 : 56
    radius: extended ? 16 : Math.min(width, height) / 2
    highlighted: true
    Material.background: Theme.brand
    Accessible.name: label

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            visible: !button.extended
            name: button.iconName
            color: "white"
            size: 24
        }
        Row {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            visible: button.extended
            spacing: 8
            Icon { name: button.iconName; color: "white"; size: 22; anchors.verticalCenter: parent.verticalCenter }
            Label { text: button.label; color: Theme.brandText; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
