import QtQuick
import QtQuick.Controls
import Kelda

// Stands in for the "2FA Recovery" tab until its content is built.
Item {
    Label {
        anchors.centerIn: parent
        text: "2FA Recovery"
        textFormat: Text.PlainText
        color: Theme.textSecondary
    }
}
