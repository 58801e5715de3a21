import QtQuick
import Kelda.Core

// A text button with a thin outline.
TextButton {
    id: button
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 8
        color: button.down ? Theme.alpha(button.tint, 0.12) : (button.hovered ? Theme.alpha(button.tint, 0.06) : "transparent")
        border.width: 1
        border.color: button.enabled ? button.tint : Theme.grey
    }
}
