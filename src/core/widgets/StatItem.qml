import QtQuick
import QtQuick.Controls
import Kelda.Core

// A figure with its caption: icon, value and label in a centred column.
Item {
    id: item
    property string icon: ""
    property string value: ""
    property string label: ""
    implicitWidth: Math.max(18, valueText.implicitWidth, captionText.implicitWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: item.icon
            size: 18
            color: Theme.primary
        }
        Item { width: 1; height: 4 }
        Label {
            id: valueText
            width: parent.width
            text: item.value
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        Label {
            id: captionText
            width: parent.width
            text: item.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
}
