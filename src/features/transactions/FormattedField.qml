import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A number field with its label above it whose every edit goes through `format` (text, caret),
// which answers what the field shows and where the caret stands ({text, caret}). `shown` is the
// state's text; caretMoved reports moves that are not edits.
ColumnLayout {
    id: field
    property string label: ""
    property string shown: ""
    property var format: null
    readonly property alias input: input
    signal caretMoved(int caret)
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
        objectName: field.objectName.length > 0 ? field.objectName + ".input" : ""
        Layout.fillWidth: true
        // read out as the label it shows
        Accessible.name: field.label
        placeholderTextColor: Theme.placeholder
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        selectByMouse: true
        Component.onCompleted: text = field.shown
        onTextEdited: {
            if (!field.format) return
            const r = field.format(text, cursorPosition)
            if (text !== r.text) text = r.text
            cursorPosition = r.caret
        }
        onCursorPositionChanged: field.caretMoved(cursorPosition)
    }
    onShownChanged: if (input.text !== shown) input.text = shown
}
