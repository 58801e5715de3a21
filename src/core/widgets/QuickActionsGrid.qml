import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The dashboard's action tiles: a heading with "View All", then three columns of tiles.
// items: quickAction values (label, icon, route and a colour, invalid for none). A tile asks for its route to be
// pushed through openRoute; the page connects it to the router. Takes no space without items.
Item {
    id: grid
    property var items: []
    property string title: "Quick Actions"
    readonly property int count: items ? items.length : 0
    readonly property int rows: Math.ceil(count / 3)
    readonly property real cellWidth: Math.max(0, (width - tiles.spacing * 2) / 3)
    signal viewAll()
    signal openRoute(string route)

    visible: count > 0
    implicitHeight: count > 0 ? layout.implicitHeight : 0

    component QuickActionTile: AbstractButton {
        id: tile
        property quickAction item
        readonly property color tint: item.colour.valid ? item.colour : Theme.primary
        // its label drawn, so named here
        Accessible.name: item.label
        onClicked: grid.openRoute(item.route)
        background: Rectangle {
            radius: 12
            color: tile.hovered ? Theme.alpha(tile.tint, 0.06) : "transparent"
        }
        contentItem: ColumnLayout {
            spacing: 8
            Item { Layout.fillHeight: true }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 48
                radius: 14
                color: Theme.alpha(tile.tint, 0.1)
                Icon { anchors.centerIn: parent; name: tile.item.icon; color: tile.tint }
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                text: tile.item.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.text
            }
            Item { Layout.fillHeight: true }
        }
    }

    ColumnLayout {
        id: layout
        width: parent.width
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: grid.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                color: Theme.text
            }
            TextButton {
                text: "View All"
                onClicked: grid.viewAll()
            }
        }
        Grid {
            id: tiles
            columns: 3
            spacing: 8
            Repeater {
                model: grid.items
                QuickActionTile {
                    required property quickAction modelData
                    item: modelData
                    width: grid.cellWidth
                    // square-ish on a narrow page, a low tile on a wide desktop one
                    height: Math.min(grid.cellWidth / 0.85, 112)
                }
            }
        }
    }
}
