import QtQuick
import Kelda.Core

// One Material Design icon by its name ("home", "visibility_off", ...).
Text {
    id: icon
    property string name: ""
    property real size: 24
    text: name
    textFormat: Text.PlainText
    font.family: Theme.iconFamily
    font.pixelSize: size
    color: Theme.text
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
