import QtQuick
import QtQuick.Layouts

// Stands in for a view that failed to build; the rest of the window keeps working.
Rectangle {
    id: root
    property string details: ""
    color: Qt.rgba(0, 0, 0, 0.87)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8
        Item { Layout.fillHeight: true }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "\ue000" // Material "error"
            font.family: "Material Icons"
            font.pixelSize: 40
            color: "#F44336" // an icon
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Something went wrong on this screen"
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            color: "white" // reads on its own dark panel
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.details
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.7) // reads on its own dark panel
            wrapMode: Text.Wrap
        }
        Item { Layout.fillHeight: true }
    }
}
