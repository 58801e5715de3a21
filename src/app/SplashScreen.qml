import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Kelda.Core
import Kelda.App

// Fills the window while the session is being restored: the logo assembles from sixteen tiles,
// then the brand name fades in and a spinner turns until the router moves on.
Item {
    id: splash
    readonly property alias animation: screen

    // top-left to bottom-right
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: splash.width; y2: splash.height
                GradientStop { position: 0; color: "#0058D0" }
                GradientStop { position: 1; color: "#4D8ADE" }
            }
            startX: 0; startY: 0
            PathLine { x: splash.width; y: 0 }
            PathLine { x: splash.width; y: splash.height }
            PathLine { x: 0; y: splash.height }
            PathLine { x: 0; y: 0 }
        }
    }

    SplashScreenState {
        id: screen
        objectName: "splashState"
    }

    NumberAnimation {
        target: screen
        property: "progress"
        from: 0
        to: 1
        duration: 1400
        running: true
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Item {
            id: logoSquare
            anchors.horizontalCenter: parent.horizontalCenter
            width: 164
            height: 164

            // a soft dark shadow below the square
            Repeater {
                model: 6
                Rectangle {
                    required property int index
                    x: -index
                    y: 4 + index * 1.5
                    width: logoSquare.width + 2 * index
                    height: logoSquare.height + index
                    radius: 28 + index
                    color: Qt.rgba(0, 0, 0, 0.05)
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 28
                color: "white"
            }

            Item {
                x: 18
                y: 18
                width: 128
                height: 128

                Repeater {
                    model: screen.tiles
                    Item {
                        required property var modelData
                        x: modelData.column * 32 + modelData.dx
                        y: modelData.row * 32 + modelData.dy
                        width: 32
                        height: 32
                        rotation: modelData.rotation
                        opacity: modelData.opacity
                        clip: true
                        Image {
                            x: -parent.modelData.column * 32
                            y: -parent.modelData.row * 32
                            width: 128
                            height: 128
                            source: Assets.logo
                            fillMode: Image.PreserveAspectFit
                            sourceSize: Qt.size(256, 256) // qmllint disable type
                            smooth: true
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 28 }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            opacity: screen.wordmarkOpacity
            transform: Translate { y: screen.wordmarkOffset }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Zarvo"
                textFormat: Text.PlainText
                color: "white" // reads on the splash gradient
                font.pixelSize: 26
                font.bold: true
                font.letterSpacing: 1.4
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Welcome to Zarvonet"
                textFormat: Text.PlainText
                // full white on a light shade: a dimmed white does not read on the gradient's lighter half
                color: "white" // reads on its shade
                font.pixelSize: 12
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                background: Rectangle { radius: 6; color: Qt.rgba(0, 0, 0, 0.1) }
            }
        }

        Item { width: 1; height: 36 }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: 20
            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                padding: 0
                visible: screen.spinnerShown
                running: visible
                Material.accent: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
}
