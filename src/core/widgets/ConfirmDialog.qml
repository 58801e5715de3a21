import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A yes-or-no question: "Cancel" and any dismissal answer false, only the action button true.
// answered fires once per opening.
Dialog {
    id: dialog
    property string text: ""
    property string actionText: "OK"
    property bool destructive: false
    property bool answeredOnce: false
    signal answered(bool yes)

    function answer(yes) {
        if (answeredOnce) return
        answeredOnce = true
        answered(yes)
        close()
    }

    header: DialogTitle { text: dialog.title }
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 440)
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: answeredOnce = false
    onClosed: if (!answeredOnce) { answeredOnce = true; answered(false) }

    Label {
        width: parent.width
        text: dialog.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: dialog.objectName + ".cancel"
            text: "Cancel"
            onClicked: dialog.answer(false)
        }
        ButtonSpinner {
            objectName: dialog.objectName + ".action"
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
