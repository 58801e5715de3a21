import QtQuick
import QtQuick.Controls
import Kelda.Core

// A small rounded label in a status colour on a light tint of it; with `dot`, a dot before it.
Rectangle {
    id: pill
    property string text: ""
    property color tone: Theme.grey
    property bool dot: false
    property real tint: 0.12
    implicitWidth: label.implicitWidth + 20 + (dot ? 12 : 0)
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Theme.alpha(tone, tint)

    Label {
        id: label
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: pill.dot ? 6 : 0
        text: pill.text
        textFormat: Text.PlainText
        color: Theme.ink(pill.tone)
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    Rectangle {
        visible: pill.dot
        anchors.right: label.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: pill.tone
    }
}
