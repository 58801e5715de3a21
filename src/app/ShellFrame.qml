import QtQuick
import Kelda.Core
import Kelda.Shell
import Kelda.App

// The shell route: while the session is being restored the splash stands in place of the whole
// frame; afterwards the application shell around the signed-in pages.
Item {
    id: gate
    property var pages: []
    // A restore that ends signed out leaves this frame fading out behind the sign-in page: it
    // keeps the splash, so no shell or dashboard is built (nor asks the server) for that moment.
    // Once opened the shell stays while a sign-out fades it out.
    readonly property bool opened: App.signedIn || wasSignedIn
    property bool wasSignedIn: false
    Connections {
        target: App
        function onSessionChanged() {
            if (App.signedIn) gate.wasSignedIn = true
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: gate.opened ? shell : splash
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
