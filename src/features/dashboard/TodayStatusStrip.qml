import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Dashboard

// The hero card's footer: a rounded bar of one segment per state above 0, as wide as its
// count, and under it a legend of the same states.
ColumnLayout {
    id: strip
    property var states: [] // statusShare values
    readonly property int sum: {
        let n = 0
        for (const s of states) n += s.count
        return n
    }
    spacing: 8

    Rectangle {
        id: bar
        Layout.fillWidth: true
        implicitHeight: 8
        radius: 4
        color: Qt.rgba(1, 1, 1, 0.2)
        Row {
            anchors.fill: parent
            Repeater {
                id: segments
                model: strip.states
                // rounded at the bar's two ends only: square patches cover the inner corners
                Item {
                    required property statusShare modelData
                    required property int index
                    width: strip.sum > 0 ? bar.width * modelData.count / strip.sum : 0
                    height: bar.height
                    Rectangle { anchors.fill: parent; radius: bar.radius; color: parent.modelData.color }
                    Rectangle {
                        visible: parent.index > 0
                        anchors.left: parent.left
                        width: Math.min(bar.radius, parent.width)
                        height: parent.height
                        color: parent.modelData.color
                    }
                    Rectangle {
                        visible: parent.index < segments.count - 1
                        anchors.right: parent.right
                        width: Math.min(bar.radius, parent.width)
                        height: parent.height
                        color: parent.modelData.color
                    }
                }
            }
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 14
        visible: strip.states.length > 0
        Repeater {
            model: strip.states
            Row {
                id: entry
                required property statusShare modelData
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: entry.modelData.color
                }
                Label {
                    objectName: "legendText"
                    text: entry.modelData.legend
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "white" // reads on the hero
                }
            }
        }
    }
}
