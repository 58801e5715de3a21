import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A shop's name as its cards head it: bold on one line, cut short at the row's end, the verified
// badge right after it and, when `statusText` is set, the status pill at the end.
RowLayout {
    id: row
    property string name
    property bool verified: false
    property string statusText
    property bool active: false
    spacing: 4

    Label {
        Layout.fillWidth: implicitWidth > width
        Layout.maximumWidth: implicitWidth
        text: Format.shownName(row.name)
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 16
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    VerifiedBadge { visible: row.verified; size: 15 }
    Item { Layout.fillWidth: true }
    StatusPill {
        visible: row.statusText.length > 0
        text: row.statusText
        tone: row.active ? Theme.green : Theme.red
    }
}
