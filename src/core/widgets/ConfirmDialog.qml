import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A yes-or-no question: "Cancel" and any dismissal answer false, only the action button true.
// answered fires once per opening. Items declared inside it stand in place of its text.
Dialog {
    id: dialog
    property string text: ""
    property string actionText: "OK"
    property string cancelText: "Cancel"
    property bool destructive: false
    // Enter (Return or the keypad's) presses the action button, once; off, the answer takes a click
    property bool enterPressesAction: false
    // the buttons' object names, for finding them
    property string actionName: objectName + ".action"
    property string cancelName: objectName + ".cancel"
    property bool answeredOnce: false
    default property alias content: own.data
    signal answered(bool yes)

    function answer(yes) {
        if (answeredOnce) return
        answeredOnce = true
        answered(yes)
        close()
    }

    QtObject {
        id: d
        // from the end of its opening until it starts to close: a dismissal fading out takes no
        // Enter, nor does a second press that follows the one that opened it before it is seen
        property bool showing: false
    }

    header: DialogTitle { text: dialog.title }
    parent: Overlay.overlay
    // the snack bar keeps off it
    onVisibleChanged: OpenSheets.showing(dialog, visible)
    Component.onDestruction: OpenSheets.showing(dialog, false)
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 440)
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // modal: the keys go to the question (Tab to its buttons, Escape as "Cancel"), never behind it
    focus: true
    onAboutToShow: {
        answeredOnce = false
        // while it opens too: shown again, it hands the keyboard back to what held it at once
        KeyGuard.settle(dialog)
    }
    onOpened: {
        d.showing = true
        // Return answers once the question can have been read
        KeyGuard.settle(dialog)
    }
    onAboutToHide: d.showing = false
    onClosed: if (!answeredOnce) { answeredOnce = true; answered(false) }

    Shortcut {
        sequences: ["Return", "Enter"]
        // a held key's repeats never reach it (KeyGuard), nor a press before the question is seen
        enabled: dialog.enterPressesAction && d.showing && !dialog.answeredOnce
        onActivated: if (actionButton.enabled) actionButton.clicked()
    }

    Column {
        width: parent.width
        Label {
            width: parent.width
            visible: own.children.length === 0
            text: dialog.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }
        Column {
            id: own
            width: parent.width
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: dialog.cancelName
            text: dialog.cancelText
            onClicked: dialog.answer(false)
        }
        ButtonSpinner {
            id: actionButton
            objectName: dialog.actionName
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            topPadding: 10
            bottomPadding: 10
            text: dialog.actionText
            fill: dialog.destructive ? Theme.red : Theme.brand
            onClicked: dialog.answer(true)
        }
    }
}
