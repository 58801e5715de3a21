import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// The frame of the door pages: the door colour behind a centred header and a transparent top bar
// with a white back control (when there is a page to go back to), then a sheet in the page colour
// with rounded top corners whose content scrolls and is no wider than contentMaxWidth.
Rectangle {
    id: page
    property color accent: Doors.business
    property real contentMaxWidth: 440
    property bool showBack: App.router ? App.router.canPop : false
    // the header's items, laid out in a centred column
    property alias header: headerColumn.data
    // controls at the right end of the top bar
    property alias trailing: trailingRow.data
    default property alias content: column.data

    // the door colour as its filled button draws it: the shade that white text reads on
    color: Theme.solid(accent)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            ToolButton {
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: page.showBack
                Accessible.name: "Back"
                contentItem: Icon { name: "arrow_back"; color: "white"; size: 24 }
                onClicked: App.router.pop()
            }
            Row {
                id: trailingRow
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.top: parent.top
                anchors.topMargin: 6
            }
        }

        ColumnLayout {
            id: headerColumn
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 28
            spacing: 8
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 32
            color: Theme.pageBackground

            // square lower corners
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }

            WatermarkBackground {
                anchors.fill: parent

                Flickable {
                    id: flick
                    anchors.fill: parent
                    anchors.topMargin: 8
                    clip: true
                    contentWidth: width
                    contentHeight: column.implicitHeight + 56
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    ColumnLayout {
                        id: column
                        y: 24
                        x: (flick.width - width) / 2
                        width: Math.max(0, Math.min(flick.width - 48, page.contentMaxWidth))
                        spacing: 16
                    }
                }
            }
        }
    }
}
