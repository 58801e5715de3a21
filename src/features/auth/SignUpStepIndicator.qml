import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Three numbered circles joined by lines; those up to the current position in the door colour.
RowLayout {
    id: steps
    property int position: 0
    property color accent: Theme.brand
    readonly property var labels: ["Email", "Verify", "Details"]

    Layout.fillWidth: true
    spacing: 0

    Repeater {
        model: 3
        RowLayout {
            id: entry
            required property int index
            Layout.fillWidth: index < 2
            spacing: 0
            ColumnLayout {
                spacing: 4
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 30
                    height: 30
                    radius: 15
                    color: Theme.solid(entry.index <= steps.position ? steps.accent : Theme.grey)
                    Label {
                        anchors.centerIn: parent
                        text: String(entry.index + 1)
                        color: Theme.brandText
                        font.bold: true
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: steps.labels[entry.index]
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.ink(entry.index <= steps.position ? steps.accent : Theme.grey)
                }
            }
            Rectangle {
                visible: entry.index < 2
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 14
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                height: 2
                color: entry.index < steps.position ? steps.accent : Theme.grey
            }
        }
    }
}
