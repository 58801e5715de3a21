import QtQuick
import QtQuick.Controls
import Kelda.Core

// A failure text in red on a light red panel; hidden while the text is empty.
Rectangle {
    id: panel
    property string text: ""
    visible: text.length > 0
    implicitWidth: label.implicitWidth + 24
    implicitHeight: visible ? label.implicitHeight + 24 : 0
    radius: 10
    color: Theme.errorPanel
    border.width: 1
    border.color: Theme.errorPanelBorder

    Label {
        id: label
        anchors.fill: parent
        anchors.margins: 12
        text: panel.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.error
        verticalAlignment: Text.AlignVCenter
    }
}
