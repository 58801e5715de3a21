import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Above a list: each change the page sent whose outcome is unknown, and where to look, until one
// of its kind goes through; and the question before the next of that kind goes. A page without a
// title bar for the list's RefreshNote sets `noteName`: the note then stands here, at the right,
// while the list is being refreshed or could not be.
ColumnLayout {
    id: warnings
    property WriteOutcomes writes: null
    property string noteName: ""

    objectName: "writeWarnings"
    spacing: 4
    RefreshNote {
        objectName: warnings.noteName
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: 16
        visible: warnings.noteName.length > 0 && (shown || refreshing)
        refresh: warnings.writes ? warnings.writes.refresh : null
    }
    Repeater {
        model: warnings.writes ? warnings.writes.warnings : []
        Label {
            required property string modelData
            objectName: "writeWarning"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            text: modelData
            textFormat: Text.PlainText
            color: Theme.error
            wrapMode: Text.Wrap
        }
    }

    ConfirmDialog {
        id: retry
        objectName: "moneyRetry"
        title: "Try Again?"
        actionText: "Try Again"
        onAnswered: function(yes) { if (warnings.writes) warnings.writes.answer(yes) }
    }
    Connections {
        target: warnings.writes
        function onChanged() {
            // the text is set on opening: bound while closed, its wrapping loops over the dialog's height
            if (warnings.writes.asking && !retry.visible) {
                retry.text = warnings.writes.question
                retry.open()
            } else if (!warnings.writes.asking && retry.visible) retry.close()
        }
    }
}
