import QtQuick
import QtQuick.Controls
import Kelda.Core

// An icon button of a staff card; its text shows as the tooltip.
ToolButton {
    id: button
    property string iconName: ""
    property string tip: ""
    property color tint: Theme.textSecondary
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    contentItem: Icon { name: button.iconName; size: 22; color: button.tint }
}
