import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A one-line text field with its label above it; edited(text) reports what the user typed and
// accepted() the Return or Enter key in the field. A `prefix` and a `suffix` stand fixed before
// and after the input.
ColumnLayout {
    id: field
    property string label: ""
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias validator: input.validator
    property alias maximumLength: input.maximumLength
    property string prefix: ""
    property string suffix: ""
    property bool numeric: false
    property bool phone: false
    property bool monospace: false
    signal edited(string text)
    signal accepted()
    spacing: 4

    // The keyboard to the field, as Tab would bring it.
    function focusInput() { input.forceActiveFocus(Qt.TabFocusReason) }

    Label {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    TextField {
        id: input
        // the field itself, for tests: "<name>.input"
        objectName: field.objectName.length > 0 ? field.objectName + ".input" : ""
        Layout.fillWidth: true
        // read out as the label it shows
        Accessible.name: field.label.length > 0 ? field.label : placeholderText
        placeholderTextColor: Theme.placeholder
        font.family: field.monospace ? "monospace" : font.family
        inputMethodHints: field.numeric ? Qt.ImhFormattedNumbersOnly : (field.phone ? Qt.ImhDialableCharactersOnly : Qt.ImhNone)
        leftPadding: field.prefix.length > 0 ? prefixLabel.x + prefixLabel.implicitWidth : undefined
        rightPadding: field.suffix.length > 0 ? suffixLabel.implicitWidth + 12 : undefined
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
        Label {
            id: suffixLabel
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: field.suffix.length > 0
            text: field.suffix
            textFormat: Text.PlainText
            font: input.font
            color: Theme.textSecondary
        }
        Label {
            id: prefixLabel
            x: 0
            anchors.verticalCenter: parent.verticalCenter
            visible: field.prefix.length > 0
            text: field.prefix
            textFormat: Text.PlainText
            font: input.font
            color: Theme.textSecondary
        }
    }
}
