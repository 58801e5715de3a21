import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda

ApplicationWindow {
    id: window
    title: "Zarvo"
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 600
    visible: true
    Material.theme: Material.Light
    Material.primary: "#0058D0"
    Material.accent: "#0058D0"
    color: "#F8FAFC"

    Label {
        anchors.centerIn: parent
        text: "Zarvo"
        font.pixelSize: 32
        font.bold: true
        color: "#0058D0"
    }
}
