import QtQuick
import QtQuick.Controls
import Kelda

// Stands in for the "Business" tab until its content is built.
Item {
    Label {
        anchors.centerIn: parent
        text: "Business"
        textFormat: Text.PlainText
        color: Theme.textSecondary
    }
}
