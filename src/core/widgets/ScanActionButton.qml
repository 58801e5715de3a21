import QtQuick
import QtQuick.Controls
import Kelda.Core

// A round translucent button over the camera picture, its label in white under it.
Column {
    id: scan
    property string icon: ""
    property string label: ""
    signal tapped()
    spacing: 6

    AbstractButton {
        id: circle
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: 56
        implicitHeight: 56
        onClicked: scan.tapped()
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, circle.down ? 0.6 : 0.45)
        }
        contentItem: Icon { name: scan.icon; color: "white"; size: 26 }
    }
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: text.implicitWidth
        implicitHeight: text.implicitHeight
        Label {
            x: 1
            y: 1
            text: scan.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Qt.rgba(0, 0, 0, 0.7) // a shadow
        }
        Label {
            id: text
            text: scan.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "white" // reads on its shadow, on the hero
        }
    }
}
