import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A labelled drop-down over a state's choices, each {id, name} unless `idKey` and `nameKey` name
// other keys: `chosenId` shows the choice, chosen(id) reports one. `choiceName` names the drop-down.
ColumnLayout {
    id: field
    property string label
    property var choices: []
    property var chosenId
    property string idKey: "id"
    property string nameKey: "name"
    property string choiceName
    signal chosen(var id)
    spacing: 4

    Label {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    PlainComboBox {
        objectName: field.choiceName
        Layout.fillWidth: true
        model: field.choices.map(c => c[field.nameKey])
        currentIndex: field.choices.findIndex(c => c[field.idKey] === field.chosenId)
        onActivated: i => field.chosen(field.choices[i][field.idKey])
    }
}
