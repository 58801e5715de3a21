import QtQuick
import QtQuick.Controls
import Kelda.Core

// A flat button whose text is in the theme's primary colour (or `tint`), after its `icon.name`
// (a Material icon name) when it has one.
Button {
    id: button
    property color tint: Theme.primary
    // the text colour: the tint's shade that reads on the page, unless told
    property color ink: Theme.ink(button.enabled ? button.tint : Theme.grey)
    flat: true
    // its own text drawn, so named here: a screen reader reads what it shows
    Accessible.name: text
    contentItem: Item {
        implicitWidth: (glyph.visible ? glyph.width + 6 : 0) + label.implicitWidth
        implicitHeight: label.implicitHeight
        Icon {
            id: glyph
            objectName: "buttonIcon"
            visible: button.icon.name.length > 0
            // the icon and the text centred together
            x: Math.max(0, (parent.width - parent.implicitWidth) / 2)
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon.name
            size: 18
            color: label.color
        }
        Label {
            id: label
            x: glyph.visible ? glyph.x + glyph.width + 6 : 0
            width: parent.width - x
            height: parent.height
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.ink
            horizontalAlignment: glyph.visible ? Text.AlignLeft : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 8
        color: button.down ? Theme.alpha(button.tint, 0.12) : (button.hovered ? Theme.alpha(button.tint, 0.06) : "transparent")
    }
}
