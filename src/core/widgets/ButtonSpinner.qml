import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core

// The main button of a form: while busy it is disabled and a small spinner stands in place of its
// text, or, with a `busyText`, beside that text in place of the icon. Use `allowed` (not
// `enabled`) for the caller's own condition, so busy always disables it.
Button {
    id: button
    property bool busy: false
    property bool allowed: true
    property bool outlined: false
    property color fill: Theme.brand
    property color textColor: outlined ? Theme.ink(fill) : Theme.brandText
    // a Material icon name shown before the text
    property string iconName: ""
    // the text while busy ("Sending…"); empty: the spinner alone
    property string busyText: ""
    readonly property bool spinnerBesideText: busy && busyText.length > 0
    // its own text drawn, so named here: a screen reader reads what it shows
    Accessible.name: text

    // Return or Enter in a field of the button's form: pressed as a click would, with all its
    // checks; held down, once (KeyGuard lets no repeat of Return through). Give it the key event
    // of the form's Keys handler.
    function pressFromForm(event) {
        event.accepted = true
        press()
    }
    function press() {
        if (button.enabled && button.visible) button.clicked()
    }

    enabled: allowed && !busy
    // Busy disables the button, which takes the focus from it until it is enabled again; Qt then
    // gives the focus back with no reason, so a button the keyboard was on keeps its ring here.
    property bool ringed: false
    onVisualFocusChanged: if (enabled) ringed = visualFocus
    onActiveFocusChanged: if (activeFocus && ringed && focusReason === Qt.OtherFocusReason) focusReason = Qt.TabFocusReason
    onEnabledChanged: if (enabled && !activeFocus) ringed = false
    topPadding: 14
    bottomPadding: 14
    leftPadding: 16
    rightPadding: 16

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, 18)
        Label {
            id: label
            anchors.fill: parent
            objectName: "buttonLabel"
            // room for the icon (or the spinner beside the text), so both stand centred together
            leftPadding: button.iconName.length > 0 || button.spinnerBesideText ? 28 : 0
            text: button.spinnerBesideText ? button.busyText : button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.textColor
            opacity: button.spinnerBesideText ? 1 : button.busy ? 0 : (button.enabled ? 1 : 0.6)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Icon {
            objectName: "buttonIcon"
            visible: button.iconName.length > 0 && !button.spinnerBesideText
            x: (label.width - label.leftPadding - label.contentWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: 20
            color: button.textColor
            opacity: label.opacity
        }
        BusyIndicator {
            objectName: "buttonSpinner"
            // where the icon stands when the text stays, else in the middle
            x: button.spinnerBesideText ? (label.width - label.leftPadding - label.contentWidth) / 2 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            padding: 0
            visible: button.busy
            running: visible
            Material.accent: button.textColor
        }
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 8
        color: button.outlined ? "transparent"
                               : (button.enabled || button.busy ? (button.down ? Qt.darker(Theme.solid(button.fill), 1.15) : Theme.solid(button.fill))
                                                                : Theme.alpha(button.fill, 0.4))
        border.width: button.outlined ? 1 : 0
        border.color: button.fill
    }
}
