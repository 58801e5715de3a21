import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A one-line text field with its label above it; edited(text) reports what the user typed.
ColumnLayout {
    id: field
    property string label: ""
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property bool numeric: false
    property bool phone: false
    signal edited(string text)
    spacing: 4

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
        inputMethodHints: field.numeric ? Qt.ImhFormattedNumbersOnly : (field.phone ? Qt.ImhDialableCharactersOnly : Qt.ImhNone)
        onTextEdited: field.edited(text)
    }
}
