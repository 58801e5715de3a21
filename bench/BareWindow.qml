import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The floor: one Material window with one page holding a text field and a button.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Probe"

    Page {
        anchors.fill: parent
        Column {
            anchors.centerIn: parent
            spacing: 16
            TextField { width: 320; placeholderText: "Email" }
            Button { text: "Sign in"; highlighted: true }
        }
    }
}
