import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core

// A transfer page's wide action: an icon before the text, filled or outlined in `fill`. While
// busy it is disabled and a small spinner stands in place of the icon.
Button {
    id: button
    property string iconName: ""
    property color fill: Theme.brand
    property bool outlined: false
    property bool busy: false
    readonly property color ink: outlined ? Theme.ink(fill) : "white"

    enabled: !busy
    topPadding: 12
    bottomPadding: 12

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: Math.max(row.implicitHeight, 20)
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Item {
                implicitWidth: 20
                implicitHeight: 20
                Icon {
                    anchors.centerIn: parent
                    visible: !button.busy
                    name: button.iconName
                    size: 20
                    color: button.ink
                }
                BusyIndicator {
                    anchors.fill: parent
                    padding: 0
                    visible: button.busy
                    running: visible
                    Material.accent: button.ink
                }
            }
            Label {
                text: button.text
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: button.ink
                opacity: button.enabled || button.busy ? 1 : 0.6
            }
        }
    }
    background: Rectangle {
        implicitHeight: 46
        radius: 8
        color: button.outlined ? (button.down ? Theme.alpha(button.fill, 0.12) : "transparent")
                               : (button.down ? Qt.darker(Theme.solid(button.fill), 1.15) : Theme.solid(button.fill))
        border.width: button.outlined ? 1 : 0
        border.color: button.fill
    }
}
