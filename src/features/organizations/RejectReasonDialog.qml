import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Asks why a registration is refused. "Reject" hands the typed reason to `submitted`, whose
// handler closes the dialog once it accepts the reason; "Cancel" or a dismissal sends nothing.
Dialog {
    id: dialog
    property string text: ""
    signal submitted(string reason)

    title: "Reject Registration"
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
        KeyGuard.settle(dialog)
        reason.text = ""
    }
    onOpened: {
        reason.forceActiveFocus()
        KeyGuard.settle(dialog)
    }

    ColumnLayout {
        width: parent.width
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: dialog.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }
        FormTextArea {
            id: reason
            objectName: "rejectReason"
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            placeholderText: "e.g. Could not verify business details"
            wrapMode: TextEdit.Wrap
            padding: 12
            background: Rectangle {
                radius: 6
                color: "transparent"
                border.width: reason.activeFocus ? 2 : 1
                border.color: reason.activeFocus ? Theme.primary : Theme.fieldBorder
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "rejectCancel"
            text: "Cancel"
            onClicked: dialog.close()
        }
        ButtonSpinner {
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            topPadding: 10
            bottomPadding: 10
            objectName: "rejectSubmit"
            text: "Reject"
            fill: Theme.red
            onClicked: dialog.submitted(reason.text)
        }
    }
}
