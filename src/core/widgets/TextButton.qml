import QtQuick
import QtQuick.Controls
import Kelda

// A flat button whose text is in the theme's primary colour (or `tint`).
Button {
    id: button
    property color tint: Theme.primary
    flat: true
    contentItem: Label {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: Theme.ink(button.enabled ? button.tint : Theme.grey)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 8
        color: button.down ? Theme.alpha(button.tint, 0.12) : (button.hovered ? Theme.alpha(button.tint, 0.06) : "transparent")
    }
}
