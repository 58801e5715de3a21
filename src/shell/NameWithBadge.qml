import QtQuick
import QtQuick.Controls
import Kelda.Core

// A name on one line, cut with an ellipsis, followed by the verified seal when verified.
Item {
    id: row
    property string text: ""
    property bool verified: false
    property real badgeSize: 13
    property alias font: label.font
    property alias color: label.color

    implicitWidth: label.implicitWidth + (verified ? badgeSize + 4 : 0)
    implicitHeight: Math.max(label.implicitHeight, badgeSize)

    Label {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, row.width - (row.verified ? row.badgeSize + 4 : 0)))
        text: row.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    VerifiedBadge {
        anchors.verticalCenter: parent.verticalCenter
        x: label.width + 4
        visible: row.verified
        size: row.badgeSize
    }
}
