import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Asks why a transfer is cancelled. "Cancel Transfer" answers the typed reason (which may be
// empty), as does Return in its field; "Back", Escape or a click outside answer null. answered
// fires once per opening.
Dialog {
    id: dialog
    property bool answeredOnce: false
    signal answered(var reason)

    function answer(reason) {
        if (answeredOnce) return
        answeredOnce = true
        answered(reason)
        close()
    }

    title: "Cancel Transfer"
    header: DialogTitle { text: dialog.title }
    parent: Overlay.overlay
    // the snack bar keeps off it
    onVisibleChanged: OpenSheets.showing(dialog, visible)
    Component.onDestruction: OpenSheets.showing(dialog, false)
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 440)
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        // opened again, its field has the keyboard before it shows
        KeyGuard.settle(dialog)
        answeredOnce = false
        reason.text = ""
    }
    onOpened: {
        reason.forceActiveFocus()
        // a cancel asks no PIN: Return answers only once the question can have been read
        KeyGuard.settle(dialog)
    }
    onClosed: if (!answeredOnce) { answeredOnce = true; answered(null) }

    ColumnLayout {
        width: parent.width
        spacing: 4
        Label {
            text: "Reason for cancellation"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.textSecondary
        }
        TextField {
            id: reason
            objectName: "cancelReasonField"
            Layout.fillWidth: true
            onAccepted: confirmButton.clicked()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "cancelReasonBack"
            text: "Back"
            onClicked: dialog.answer(null)
        }
        ButtonSpinner {
            id: confirmButton
            objectName: "cancelReasonConfirm"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            topPadding: 10
            bottomPadding: 10
            text: "Cancel Transfer"
            fill: Theme.red
            onClicked: dialog.answer(reason.text.trim())
        }
    }
}
