import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A two-line text area with its label above it; edited(text) reports what the user typed.
ColumnLayout {
    id: field
    property string label: ""
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    signal edited(string text)
    spacing: 4

    Label {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    TextArea {
        id: area
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 72)
        wrapMode: TextEdit.Wrap
        onTextChanged: if (activeFocus) field.edited(text)
    }
}
