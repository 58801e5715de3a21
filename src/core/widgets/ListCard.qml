import QtQuick
import QtQuick.Layouts
import Kelda.Core

// The card a list page draws each entry on.
Rectangle {
    id: card
    default property alias content: column.data
    property real padding: 16
    implicitHeight: column.implicitHeight + 2 * padding
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: card.padding
        spacing: 8
    }
}
