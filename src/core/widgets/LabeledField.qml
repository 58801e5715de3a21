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
        Layout.fillWidth: true
        inputMethodHints: field.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        onTextEdited: field.edited(text)
    }
}
