import QtQuick
import QtQuick.Controls
import Kelda

// A small rounded label in a status colour on a light tint of it.
Rectangle {
    id: pill
    property string text: ""
    property color tone: Theme.grey
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Theme.alpha(tone, 0.12)

    Label {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: pill.tone
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
