import QtQuick
import QtQuick.Layouts
import Kelda.Core

// A card's statistics strip: figures of equal width on a rounded tinted panel, a rule between
// neighbours. `items` holds {icon, value, label} in order.
Rectangle {
    id: strip
    property var items: []
    Layout.fillWidth: true
    Layout.topMargin: 4
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: Theme.alpha(Theme.primary, 0.05)

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        Repeater {
            model: strip.items
            // the rule sits in the gap, so every figure gets the same width
            delegate: Item {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: stat.implicitHeight
                StatItem {
                    id: stat
                    anchors.fill: parent
                    icon: parent.modelData.icon
                    value: parent.modelData.value
                    label: parent.modelData.label
                }
                StatDivider {
                    visible: parent.index > 0
                    anchors.right: parent.left
                    anchors.rightMargin: (row.spacing - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
