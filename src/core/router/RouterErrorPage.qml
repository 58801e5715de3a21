import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The router's own page for a location it cannot show.
Item {
    id: page
    property string location: ""
    property string message: ""

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 8
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 40
            color: Theme.error
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.message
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
