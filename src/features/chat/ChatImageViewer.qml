import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Chat

// A chat picture over the whole page, to zoom (wheel or pinch) and pan; "Save to gallery" keeps it.
Page {
    id: page
    property string url: ""

    ChatImageViewerState { id: screen; url: page.url }

    background: Rectangle { color: "black" }
    header: ToolBar {
        Material.background: "black"
        Material.elevation: 0
        height: 56
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            ToolButton {
                objectName: "backButton"
                Accessible.name: "Back"
                contentItem: Icon { name: "arrow_back"; color: "white"; size: 24 }
                onClicked: screen.close()
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "saveImage"
                enabled: !screen.saving
                Accessible.name: "Save to gallery"
                ToolTip.visible: hovered
                ToolTip.text: "Save to gallery"
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    Icon { anchors.centerIn: parent; visible: !screen.saving; name: "download"; color: "white"; size: 24 }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: screen.saving
                        running: visible
                        width: 20
                        height: 20
                        Material.accent: "white"
                    }
                }
                onClicked: screen.save()
            }
        }
    }

    Item {
        id: stage
        anchors.fill: parent
        clip: true

        PlainImage {
            id: picture
            objectName: "viewerImage"
            source: page.url
            // shown whole: sized to the picture's own proportions inside the stage
            readonly property real fit: imageSize.width > 0 && imageSize.height > 0
                                        ? Math.min(stage.width / imageSize.width, stage.height / imageSize.height) : 0
            width: imageSize.width * fit
            height: imageSize.height * fit
            x: (stage.width - width) / 2
            y: (stage.height - height) / 2
            transformOrigin: Item.Center

            DragHandler { target: picture; enabled: picture.scale > 1 }
            PinchHandler { target: picture; minimumScale: 1; maximumScale: 5 }
        }
        WheelHandler {
            target: null
            onWheel: event => {
                picture.scale = Math.max(1, Math.min(5, picture.scale * (event.angleDelta.y > 0 ? 1.25 : 0.8)))
                if (picture.scale === 1) {
                    picture.x = (stage.width - picture.width) / 2
                    picture.y = (stage.height - picture.height) / 2
                }
            }
        }
        Icon {
            anchors.centerIn: parent
            visible: picture.status === PlainImage.Error
            name: "broken_image"
            size: 48
            color: "white"
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: picture.status === PlainImage.Loading
            running: visible
        }
    }
}
