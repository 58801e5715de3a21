import QtQuick
import Kelda.Core

// The window's page area: the router's stack, the signed-in pages inside their shell frame.
PageStack {
    id: view
    objectName: "routerView"
    entries: App.router.pages
}
