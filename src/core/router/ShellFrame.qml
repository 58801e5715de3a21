import QtQuick
import Kelda

// The shell route: while the session is being restored the splash stands in place of the whole
// frame; afterwards the application shell around the signed-in pages.
Item {
    id: gate
    property var pages: []

    Loader {
        anchors.fill: parent
        sourceComponent: App.sessionStatus === "unknown" ? splash : shell
    }
    Component { id: splash; SplashScreen {} }
    Component {
        id: shell
        MainShell {
            PageStack {
                objectName: "shellPages"
                anchors.fill: parent
                entries: gate.pages
            }
        }
    }
}
