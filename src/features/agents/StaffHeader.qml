import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Agents

// A staff account as its cards head it: the role tile, the name in bold over `subtitle` and the
// card's further lines, and the status pill (green while active) at the end above the card's
// `side` items. `alignTop` holds the tile and the pill to the top of a tall header.
RowLayout {
    id: header
    property bool manager: false
    property string name
    property string subtitle
    property string statusText
    property bool active: false
    property bool alignTop: false
    default property alias lines: column.data
    property alias side: sideColumn.data
    spacing: 12

    RoleTile {
        Layout.alignment: header.alignTop ? Qt.AlignTop : Qt.AlignVCenter
        manager: header.manager
    }
    ColumnLayout {
        id: column
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: Format.shownName(header.name)
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: header.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.textSecondary
            elide: Text.ElideRight
        }
    }
    ColumnLayout {
        id: sideColumn
        Layout.alignment: header.alignTop ? Qt.AlignTop : Qt.AlignVCenter
        spacing: 4
        StatusPill {
            Layout.alignment: Qt.AlignRight
            text: header.statusText
            tone: header.active ? Theme.green : Theme.red
        }
    }
}
