import QtQuick
// for the Overlay attached type, which Qt 6.4's qmllint does not count as a use
import QtQuick.Controls // qmllint disable unused-imports
import Kelda.Core

// Wraps the page area. Pointer and key activity keeps the session alive (the rules watch the window's
// events and consume none); a black cover hides everything, dialogs and sheets included,
// while the window is out of use.
Item {
    id: gate
    default property alias content: area.data

    IdleLogoutGateState {
        id: rules
        window: gate.Window.window
    }

    Item {
        id: area
        anchors.fill: parent
    }

    Rectangle {
        objectName: "idleCover"
        parent: gate.Overlay.overlay ? gate.Overlay.overlay : gate // qmllint disable type
        anchors.fill: parent
        z: 1000000
        color: "black"
        visible: rules.covered
    }
}
