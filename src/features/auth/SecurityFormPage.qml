import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The frame of the account and sign-up pages: a top bar (title, optional back arrow) over a
// scrollable column no wider than maxWidth.
Rectangle {
    id: page
    property string title: ""
    property color barColor: Theme.card
    property color barText: Theme.text
    property bool showBar: true
    property bool showBack: true
    property real maxWidth: 560
    default property alias content: column.data
    signal backClicked()

    color: Theme.pageBackground

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: page.showBar ? 56 : 0
        visible: page.showBar
        color: page.barColor

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4
            ToolButton {
                visible: page.showBack
                Accessible.name: "Back"
                contentItem: Icon { name: "arrow_back"; color: page.barText; size: 24 }
                onClicked: page.backClicked()
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: page.showBack ? 0 : 12
                text: page.title
                textFormat: Text.PlainText
                color: page.barText
                font.pixelSize: 20
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
        }
    }

    WatermarkBackground {
        anchors.fill: parent
        anchors.topMargin: bar.height

        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                y: 24
                x: (flick.width - width) / 2
                width: Math.max(0, Math.min(flick.width - 48, page.maxWidth))
                spacing: 16
            }
        }
    }
}
