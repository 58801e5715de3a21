import QtQuick
import Kelda.Core

// The 40 by 40 tile of a staff account: blue with a manager icon for "MANAGER", teal with a
// person icon for any other role.
Rectangle {
    property bool manager: false
    readonly property color tone: manager ? "#2563EB" : "#0D9488"
    width: 40
    height: 40
    radius: 10
    color: Theme.alpha(tone, 0.12)
    Icon {
        anchors.centerIn: parent
        name: parent.manager ? "manage_accounts" : "person"
        size: 22
        color: parent.tone
    }
}
