import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One loaded value: a spinner while loading, else the error with "Retry", else the content,
// else the empty text. With a screen state, bind loading, error and hasError to it (a failure
// with an empty text is still an error) and value to its data.
Item {
    id: view
    property bool loading: false
    property string error: ""
    property bool hasError: error.length > 0
    property var value: undefined
    property bool hasValue: value !== undefined && value !== null
    property string emptyText: "Nothing here yet"
    // the error as red text alone, with no icon and no "Retry" (list pages, which reload
    // through their actions)
    property bool plainError: false
    // made once there is a value; it reads the value through this view's id or its own state
    property Component content: null
    // or the view's own children, shown while there is a value
    default property alias body: bodyHolder.data
    signal retry()

    readonly property string phase: ViewRules.asyncPhase(loading, hasError, hasValue)
    readonly property Item contentItem: contentLoader.item // qmllint disable type

    BusyIndicator {
        anchors.centerIn: parent
        visible: view.phase === "loading"
        running: visible
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        visible: view.phase === "error"
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignHCenter
            visible: !view.plainError
            name: "error_outline"
            size: 48
            color: Theme.error
        }
        Label {
            Layout.fillWidth: true
            text: view.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: view.plainError ? Theme.error : Theme.text
        }
        OutlinedButton {
            objectName: view.objectName + ".retry"
            Layout.alignment: Qt.AlignHCenter
            visible: !view.plainError
            text: "Retry"
            onClicked: view.retry()
        }
    }

    Item {
        id: bodyHolder
        anchors.fill: parent
        visible: view.phase === "data"
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        active: view.phase === "data" && view.content !== null
        sourceComponent: view.content
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)
        visible: view.phase === "empty"
        text: view.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.ink(Theme.grey)
    }
}
