import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A figure with its caption: icon, value and label in a centred column.
ColumnLayout {
    id: item
    property string icon: ""
    property string value: ""
    property string label: ""
    spacing: 0

    Icon {
        Layout.alignment: Qt.AlignHCenter
        name: item.icon
        size: 18
        color: Theme.primary
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 4
        Layout.maximumWidth: item.width
        text: item.value
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.bold: true
        color: Theme.text
        elide: Text.ElideRight
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: item.width
        text: item.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
}
