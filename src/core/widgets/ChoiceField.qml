import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A labelled drop-down over a list of choices: objects with an id and a name (the keys `idKey` and
// `nameKey`, "id" and "name" unless given), or plain texts that are both. `chosenId` shows the
// choice (null and undefined are one); chosen(id) reports a pick. A chosen id among none of the
// choices shows no entry and stays until another is picked, or shows the first with
// `firstWhenNone`. `choiceName` names the drop-down.
ColumnLayout {
    id: field
    property string label
    property var choices: []
    property var chosenId
    property string idKey: "id"
    property string nameKey: "name"
    property string choiceName
    property bool firstWhenNone: false
    signal chosen(var id)
    spacing: 4

    function idOf(c) { return typeof c === "string" ? c : c[field.idKey] }
    function nameOf(c) { return typeof c === "string" ? c : c[field.nameKey] }
    function isChosen(c) {
        const id = field.idOf(c)
        const none = v => v === null || v === undefined
        return id === field.chosenId || (none(id) && none(field.chosenId))
    }
    readonly property var shownChoices: field.choices || []

    Label {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    PlainComboBox {
        objectName: field.choiceName
        Layout.fillWidth: true
        // read out as the label it shows
        Accessible.name: field.label
        model: field.shownChoices.map(c => field.nameOf(c))
        currentIndex: {
            const at = field.shownChoices.findIndex(c => field.isChosen(c))
            return at < 0 && field.firstWhenNone ? 0 : at
        }
        onActivated: i => field.chosen(field.idOf(field.shownChoices[i]))
    }
}
