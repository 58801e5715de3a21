import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Beside a figure reloaded after an unknown outcome: while the reload is out, a spinner says the
// figure is being refreshed; once it failed, the figure is not shown as current, and Retry reloads
// it (the page also tries again on its own). Its height is kept while it is hidden, so nothing
// below the figure moves when it shows.
Item {
    id: note
    property ResultRefresh refresh: null
    readonly property bool shown: refresh ? refresh.failed : false
    readonly property bool refreshing: refresh ? refresh.running && !refresh.failed : false

    objectName: "refreshNote"
    implicitWidth: shown ? row.implicitWidth : (refreshing ? busy.implicitWidth : 0)
    implicitHeight: retry.implicitHeight
    BusyIndicator {
        id: busy
        objectName: note.objectName + ".busy"
        anchors.verticalCenter: parent.verticalCenter
        visible: note.refreshing
        running: visible
        implicitWidth: 20
        implicitHeight: 20
        padding: 0
        Accessible.name: "Refreshing"
    }
    RowLayout {
        id: row
        objectName: note.objectName + ".row"
        anchors.verticalCenter: parent.verticalCenter
        visible: note.shown
        spacing: 4
        Label {
            objectName: note.objectName + ".text"
            text: "Could not be refreshed"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.error
        }
        TextButton {
            id: retry
            objectName: note.objectName + ".retry"
            text: "Retry"
            font.pixelSize: 12
            implicitHeight: 28
            enabled: note.refresh ? !note.refresh.running : false
            onClicked: note.refresh.retry()
        }
    }
}
