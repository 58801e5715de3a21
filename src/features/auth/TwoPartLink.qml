import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A centred text link: a plain lead followed by a bold part in the link colour.
AbstractButton {
    id: link
    property string lead: ""
    property string actionText: ""
    property color linkColor: Theme.primary

    Layout.alignment: Qt.AlignHCenter
    padding: 8
    hoverEnabled: true
    // read as what it does; the lead is its context
    Accessible.name: actionText
    Accessible.description: lead.trim()

    contentItem: Row {
        Label {
            text: link.lead
            textFormat: Text.PlainText
            color: Theme.textSecondary
        }
        Label {
            text: link.actionText
            textFormat: Text.PlainText
            font.bold: true
            font.underline: link.hovered
            color: Theme.ink(link.linkColor)
        }
    }
}
