import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core

// A button of a result view: an icon before its text; while busy a small spinner stands in for
// the icon and the button is disabled. Use `allowed` for the caller's own condition.
Button {
    id: button
    property string iconName: ""
    property bool busy: false
    property bool allowed: true
    property bool outlined: false
    readonly property color ink: outlined ? Theme.ink(Theme.brand) : Theme.brandText

    enabled: allowed && !busy
    // its own text drawn, so named here: a screen reader reads what it shows
    Accessible.name: text
    topPadding: 12
    bottomPadding: 12

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: Math.max(row.implicitHeight, 20)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            opacity: button.enabled || button.busy ? 1 : 0.6
            Icon {
                visible: !button.busy && button.iconName.length > 0
                name: button.iconName
                size: 18
                color: button.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            BusyIndicator {
                visible: button.busy
                running: visible
                width: 18
                height: 18
                padding: 0
                Material.accent: button.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: button.text
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: button.ink
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 8
        color: button.outlined ? (button.down ? Theme.alpha(Theme.brand, 0.12) : "transparent")
                               : (button.enabled ? (button.down ? Qt.darker(Theme.brand, 1.15) : Theme.brand) : Theme.alpha(Theme.brand, 0.4))
        border.width: button.outlined ? 1 : 0
        border.color: button.enabled ? Theme.brand : Theme.grey
    }
}
