import QtQuick
import QtQuick.Layouts
import Kelda.Core

// A rounded card of the settings and guide pages; its children stack without gaps.
Rectangle {
    id: card
    default property alias content: column.data
    property real padding: 0
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + padding * 2
    radius: 14
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder
    clip: true
    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - card.padding * 2
        spacing: 0
    }
}
