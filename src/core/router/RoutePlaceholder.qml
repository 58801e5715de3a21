import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// Stands for a page whose screen has not been written yet: it names the route.
Item {
    id: page
    property string location: ""
    property string screen: ""

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 8
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "construction"
            size: 40
            color: Theme.textSecondary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.screen
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.location
            textFormat: Text.PlainText
            color: Theme.textSecondary
            wrapMode: Text.WrapAnywhere
        }
    }
}
