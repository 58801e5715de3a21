import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A labelled drop-down over options {value, label}; chosen(value) reports a pick. A value that
// is not among the options shows no entry and stays until another is picked.
ColumnLayout {
    id: field
    property string label: ""
    property var options: []
    property var value: null
    signal chosen(var value)
    Layout.fillWidth: true
    spacing: 4

    function indexOf(v) {
        for (let i = 0; i < (options || []).length; ++i)
            if (options[i].value === v || (options[i].value === null && (v === null || v === undefined))) return i
        return -1
    }

    Label {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Theme.textSecondary
    }
    PlainComboBox {
        objectName: "choice:" + field.label
        Layout.fillWidth: true
        model: (field.options || []).map(o => o.label)
        currentIndex: field.indexOf(field.value)
        onActivated: index => field.chosen(field.options[index].value)
    }
}
