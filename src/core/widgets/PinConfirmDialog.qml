import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The transaction-PIN dialog over a PinConfirmDialogState: shown while the state is open.
// Clicking outside does not close it; Escape is "Cancel" while idle.
Dialog {
    id: dialog
    property PinConfirmDialogState pinState: null
    readonly property bool busy: pinState ? pinState.busy : false

    header: DialogTitle { text: dialog.title }
    parent: Overlay.overlay
    // the snack bar keeps off it
    onVisibleChanged: OpenSheets.showing(dialog, visible)
    Component.onDestruction: OpenSheets.showing(dialog, false)
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 360)
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.NoAutoClose
    title: pinState ? pinState.title : ""
    visible: pinState ? pinState.isOpen : false
    // while it opens too: shown again, its field has the keyboard at once
    onAboutToShow: KeyGuard.settle(dialog)
    onOpened: {
        field.forceActiveFocus()
        // Return confirms once the dialog can have been seen: a second tap of the press that
        // opened it sends no empty PIN
        KeyGuard.settle(dialog)
    }
    // a close that did not come from the state (none is offered) still goes through it
    onClosed: if (pinState && pinState.isOpen) pinState.cancel()

    Shortcut {
        sequence: StandardKey.Cancel // qmllint disable unqualified
        enabled: dialog.visible
        onActivated: if (dialog.pinState) dialog.pinState.cancel()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Label {
            objectName: "pinMessage"
            Layout.fillWidth: true
            text: dialog.pinState ? dialog.pinState.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        // on a line of its own, so nothing in the message can stand in for it
        Label {
            objectName: "pinDetail"
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.pinState ? dialog.pinState.detail : ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.family: "monospace"
            font.bold: true
            color: Theme.text
        }
        // Qt withholds a hidden field's name from assistive tools: a reader hears the label as the
        // name of the group the field is in
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.name: pinLabel.text

            Label {
                id: pinLabel
                text: "Enter your 4-digit PIN"
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
            }
            TextField {
                id: field
                objectName: "pinField"
                Layout.fillWidth: true
                enabled: !dialog.busy
                echoMode: TextInput.Password
                passwordCharacter: "•"
                passwordMaskDelay: 0
                placeholderText: "••••"
                placeholderTextColor: Theme.placeholder
                horizontalAlignment: TextInput.AlignHCenter
                font.pixelSize: 24
                font.bold: true
                font.letterSpacing: 12
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 4
                // its label, not the dots it shows as a hint
                Accessible.name: pinLabel.text
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                text: dialog.pinState ? dialog.pinState.pin : ""
                onTextEdited: if (dialog.pinState) dialog.pinState.pin = text
                onAccepted: if (dialog.pinState) dialog.pinState.submit()
                Connections {
                    target: dialog.pinState
                    function onPinChanged() {
                        if (field.text !== dialog.pinState.pin) field.text = dialog.pinState.pin
                    }
                    // disabled while busy, the field lost the keyboard: a refusal gives it back
                    function onBusyChanged() {
                        if (!dialog.pinState.busy && dialog.opened) field.forceActiveFocus()
                    }
                }
            }
        }
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.pinState ? dialog.pinState.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.error
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "pinCancel"
            text: "Cancel"
            enabled: !dialog.busy
            onClicked: if (dialog.pinState) dialog.pinState.cancel()
        }
        ButtonSpinner {
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            topPadding: 10
            bottomPadding: 10
            text: "Confirm"
            busy: dialog.busy
            onClicked: if (dialog.pinState) dialog.pinState.submit()
        }
    }
}
