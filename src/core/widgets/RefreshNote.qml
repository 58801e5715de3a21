import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// Beside a figure whose reload after an unknown outcome failed: it is not shown as current, and
// Retry reloads it (the page also tries again on its own).
RowLayout {
    id: note
    property ResultRefresh refresh: null

    objectName: "refreshNote"
    visible: refresh ? refresh.failed : false
    spacing: 4
    Label {
        objectName: note.objectName + ".text"
        text: "Could not be refreshed"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.error
    }
    TextButton {
        objectName: note.objectName + ".retry"
        text: "Retry"
        font.pixelSize: 12
        implicitHeight: 28
        enabled: note.refresh ? !note.refresh.running : false
        onClicked: note.refresh.retry()
    }
}
