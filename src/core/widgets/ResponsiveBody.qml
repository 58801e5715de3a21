import QtQuick

// Its content at the top centre, no wider than maxWidth; a narrower space gives the content all of it.
Item {
    id: body
    property real maxWidth: 1100
    default property alias content: column.data
    readonly property real contentWidth: column.width

    Item {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(body.width, body.maxWidth > 0 ? body.maxWidth : 1100)
    }
}
