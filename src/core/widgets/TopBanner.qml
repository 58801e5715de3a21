import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The window's one top-banner host: put one in the root window. It shows what TopBanners holds:
// a green strip across the top with a check, the text and "OK", which hides it.
Item {
    id: host
    parent: Overlay.overlay
    anchors.fill: parent
    z: 10000
    // the drawn banner, for tests
    readonly property alias banner: banner

    Rectangle {
        id: banner
        objectName: "topBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        height: row.implicitHeight + 20
        y: TopBanners.showing ? 0 : -height - 4
        color: Theme.bannerGreen
        visible: TopBanners.showing || y > -height

        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        // the banner takes the clicks that land on it, not the page under it
        MouseArea { anchors.fill: parent }

        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 12
            Icon { name: "check_circle"; size: 22; color: "white" }
            Label {
                Layout.fillWidth: true
                text: TopBanners.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.brandText
                font.weight: Font.DemiBold
            }
            TextButton {
                objectName: "topBannerOk"
                text: "OK"
                tint: "white"
                // the page under it keeps the keyboard (its shortcuts go on working)
                focusPolicy: Qt.NoFocus
                onClicked: TopBanners.hide()
            }
        }
    }
}
