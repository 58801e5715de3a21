import QtQuick
import Kelda.Core

// The brand logo on a white rounded tile with a soft shadow.
Item {
    id: tile
    property real size: 96
    property real radius: 24
    property bool shadow: true
    implicitWidth: size
    implicitHeight: size

    // a soft shadow from a few widening translucent layers below the tile
    Repeater {
        model: tile.shadow ? 4 : 0
        Rectangle {
            required property int index
            x: -(index + 1) * 2
            y: -(index + 1) * 2 + 6
            width: tile.width + (index + 1) * 4
            height: tile.height + (index + 1) * 4
            radius: tile.radius + (index + 1) * 2
            color: Qt.rgba(0, 0, 0, 0.05)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: "white"
        Image {
            anchors.fill: parent
            anchors.margins: tile.size * 0.16
            source: Assets.logo
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }
}
