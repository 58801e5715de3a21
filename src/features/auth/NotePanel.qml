import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A tinted note with an icon at its start.
Rectangle {
    id: note
    property string icon: ""
    property string text: ""
    property color tint: Theme.amber

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Theme.alpha(tint, 0.12)
    border.width: 1
    border.color: Theme.alpha(tint, 0.45)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        Icon {
            Layout.alignment: Qt.AlignTop
            name: note.icon
            size: 20
            color: note.tint
        }
        Label {
            Layout.fillWidth: true
            text: note.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text
        }
    }
}
