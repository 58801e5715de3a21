import QtQuick
import QtQuick.Shapes
import Kelda.Core
import Kelda.Auth

// A rounded square filled from its colour (top left) to that colour at 70 % (bottom right),
// holding a white icon.
Item {
    id: tile
    property color color: Doors.business
    property string icon: ""
    property real radius: 14
    implicitWidth: 52
    implicitHeight: 52

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: tile.width; y2: tile.height
                GradientStop { position: 0; color: tile.color }
                GradientStop { position: 1; color: Theme.alpha(tile.color, 0.7) }
            }
            startX: tile.radius; startY: 0
            PathLine { x: tile.width - tile.radius; y: 0 }
            PathArc { x: tile.width; y: tile.radius; radiusX: tile.radius; radiusY: tile.radius }
            PathLine { x: tile.width; y: tile.height - tile.radius }
            PathArc { x: tile.width - tile.radius; y: tile.height; radiusX: tile.radius; radiusY: tile.radius }
            PathLine { x: tile.radius; y: tile.height }
            PathArc { x: 0; y: tile.height - tile.radius; radiusX: tile.radius; radiusY: tile.radius }
            PathLine { x: 0; y: tile.radius }
            PathArc { x: tile.radius; y: 0; radiusX: tile.radius; radiusY: tile.radius }
        }
    }

    Icon {
        anchors.centerIn: parent
        name: tile.icon
        size: 26
        color: "white"
    }
}
