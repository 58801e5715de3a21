import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// "Withdrawal Code *": monospace, capitals asked of the input method (the typed text is kept
// as typed). The field itself is named `<objectName>.input`.
ColumnLayout {
    id: field
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    signal edited(string text)
    signal accepted()
    Layout.fillWidth: true
    spacing: 4

    // The keyboard to the field, as Tab would bring it.
    function focusInput() { input.forceActiveFocus(Qt.TabFocusReason) }

    Label {
        text: "Withdrawal Code *"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    TextField {
        id: input
        objectName: field.objectName.length > 0 ? field.objectName + ".input" : ""
        Layout.fillWidth: true
        placeholderText: "XXXXXX"
        placeholderTextColor: Theme.placeholder
        inputMethodHints: Qt.ImhPreferUppercase
        font.family: "monospace"
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
    }
}
