import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A modal sheet from the bottom of the window that grows with its content and scrolls when taller
// than the window. finish(result) closes it with a result; any other close (outside click, Escape,
// dragging it down) gives undefined. The opener reads it in onFinished. The keyboard goes to its
// first field when it opens; Return in a field presses `submitButton`, Escape closes it.
Drawer {
    id: sheet
    property string title: ""
    property real maxContentWidth: 640
    // the space kept beside the content on a narrow window
    property real sideMargin: 16
    default property alias content: column.data
    property var result: undefined
    // the sheet's main button (a ButtonSpinner)
    property Item submitButton: null
    // While the sheet's request is out (its state's `saving`) nothing closes it but its answer: the
    // sheet shows the outcome, and an unknown one reaches the page, which a sheet closed meanwhile
    // would take with it.
    // each sheet names its state `state` (read by name: a Drawer has no such property of its own)
    readonly property bool sending: {
        const s = sheet["state"]
        return s ? s.saving === true : false
    }
    signal finished(var result)

    function submitFrom(event) {
        if (sheet.submitButton) sheet.submitButton.pressFromForm(event) // qmllint disable type
    }
    function finish(value) {
        result = value
        // the keyboard may reach the page before the sheet has slid away: a second tap waits too
        KeyGuard.settleWindowOf(sheet)
        close()
    }

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    closePolicy: sending ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    interactive: !sending
    Overlay.modal: Rectangle { color: Theme.scrim }
    dragMargin: 0
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight + topPadding + bottomPadding + handle.height + 8,
                     parent ? parent.height * 0.9 : 0)
    topPadding: 8
    bottomPadding: 24

    onAboutToShow: {
        KeyGuard.settle(sheet)
        result = undefined
        OpenSheets.add(sheet)
    }
    // modal: the keys go to the sheet, never to the page under it
    focus: true
    onOpened: {
        // a press that follows the one that opened it submits nothing not yet seen
        KeyGuard.settle(sheet)
        const first = flick.nextItemInFocusChain(true)
        for (let p = first; p; p = p.parent) {
            if (p === flick) {
                first.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    onClosed: {
        // what it did changed the page, and the keyboard is back on what opened it: a second
        // press of the one that finished it opens nothing again
        if (sheet.result !== undefined) KeyGuard.settleWindowOf(sheet)
        OpenSheets.remove(sheet)
        finished(result)
    }
    Component.onDestruction: OpenSheets.remove(sheet)

    background: Rectangle {
        color: Theme.card
        radius: 20
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Rectangle {
        id: handle
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 4
        radius: 2
        color: Theme.divider
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: handle.height + 8
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Keys.onReturnPressed: event => sheet.submitFrom(event)
        Keys.onEnterPressed: event => sheet.submitFrom(event)

        ColumnLayout {
            id: column
            x: Math.max(sheet.sideMargin, (parent.width - width) / 2)
            width: Math.min(sheet.width - 2 * sheet.sideMargin, sheet.maxContentWidth)
            spacing: 12
            Label {
                Layout.fillWidth: true
                visible: sheet.title.length > 0
                text: sheet.title
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
            }
        }
    }
}
