import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A text area of `lines` lines (two unless told) with its label above it; longer text scrolls
// inside it. edited(text) reports what the user typed. Tab and Shift+Tab move on, as from any
// field; Return starts a new line, as the field is for several. The wheel scrolls the page while
// the text fits.
ColumnLayout {
    id: field
    property string label: ""
    property int lines: 2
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
    FontMetrics {
        id: metrics
        font: area.font
    }
    AreaScrollView {
        objectName: "areaScroll"
        Layout.fillWidth: true
        Layout.preferredHeight: area.topPadding + area.bottomPadding + Math.ceil(metrics.lineSpacing * field.lines)
        clip: true
        FormTextArea {
            id: area
            // the field itself, for tests: "<name>.input"
            objectName: field.objectName.length > 0 ? field.objectName + ".input" : ""
            Accessible.name: field.label
            wrapMode: TextEdit.Wrap
            onTextChanged: if (activeFocus) field.edited(text)
        }
    }
}
