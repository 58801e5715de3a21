import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A labelled text field; with `secret` its text hides behind "•" while `hidden`, and with
// `toggleable` an eye button at its end flips `hidden` (Alt+F8 in the field does the same; Tab
// goes past the eye to the next field).
ColumnLayout {
    id: field
    property string label: ""
    property string text: ""
    property string hint: ""
    property string placeholder: ""
    property bool secret: false
    property bool hidden: true
    property bool toggleable: true
    property int maximumLength: 32767
    property int inputMethodHints: Qt.ImhNone
    property alias input: input
    property bool monospace: false
    // the field itself refuses every key but a digit, so it never shows what the form dropped
    property bool digitsOnly: false
    property bool centred: false
    property real letterSpacing: 0
    property real fontSize: 16
    // a Material icon name shown at the field's start
    property string leadingIcon: ""
    signal edited(string text)
    signal toggled()
    signal accepted()

    Layout.fillWidth: true
    spacing: 4
    // Qt withholds a hidden password field's name from assistive tools: a reader hears the label
    // as the name of the group the field is in
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    RegularExpressionValidator {
        id: digits
        regularExpression: /[0-9]*/
    }
    Label {
        text: field.label
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: 13
    }
    TextField {
        id: input
        // the field itself, for tests: "<name>.input"
        objectName: field.objectName.length > 0 ? field.objectName + ".input" : ""
        Layout.fillWidth: true
        text: field.text
        placeholderText: field.placeholder
        placeholderTextColor: Theme.placeholder
        maximumLength: field.maximumLength
        validator: field.digitsOnly ? digits : null
        echoMode: field.secret && field.hidden ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: field.inputMethodHints | (field.secret ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone)
        horizontalAlignment: field.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
        font.family: field.monospace ? "monospace" : font.family
        font.letterSpacing: field.letterSpacing
        font.pixelSize: field.fontSize
        leftPadding: field.leadingIcon.length > 0 ? 40 : undefined
        rightPadding: field.secret && field.toggleable ? 44 : undefined
        Accessible.name: field.label
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
        // the eye's own key (as on the system's password prompts), since Tab passes it by
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F8 && event.modifiers === Qt.AltModifier && field.secret && field.toggleable) {
                event.accepted = true
                field.toggled()
            }
        }

        Icon {
            visible: field.leadingIcon.length > 0
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: field.leadingIcon
            size: 20
            color: Theme.textSecondary
        }
        ToolButton {
            visible: field.secret && field.toggleable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: field.hidden ? "Show" : "Hide"
            focusPolicy: Qt.NoFocus
            contentItem: Icon {
                // open while the text is hidden, crossed out while it shows
                name: field.hidden ? "visibility" : "visibility_off"
                color: Theme.textSecondary
                size: 20
            }
            onClicked: field.toggled()
        }
    }
    Label {
        visible: field.hint.length > 0
        Layout.fillWidth: true
        text: field.hint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Theme.textSecondary
        font.pixelSize: 12
    }
}
