import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A text field that offers entries {value, label} in a list under it, filtered by what is typed.
// Choosing an entry shows its label in blue, semi-bold, with a clear button at the end. An entry
// may also carry {name, detail} (its label is then name + " — " + detail): the detail (a Pay ID)
// is drawn in a place of its own at the end, in the list and in the field, and only the name is cut
// when space runs short, so no name can push the detail out of sight or pose as another's.
// picked(value) reports every change of the choice: the entry's value, or null when cleared
// (by the clear button, or by editing the text of a chosen entry). Bind `value` to the caller's
// choice (null, undefined or "" is no choice). For a filter of its own, set filterEnabled false and
// give the already filtered entries; searchTextChanged tells what is typed. Keys: typing shows the
// list with its first match highlighted; Down opens the list on its first entry (after typing, the
// first Down enters the list there), then Down and Up walk the entries, Return chooses the
// highlighted one (with the list closed it goes on to the form), Escape closes the list, and Delete
// clears a choice; the clear button is for the mouse alone, so Tab passes it by.
ColumnLayout {
    id: dropDown
    property string label: ""
    property string placeholderText: ""
    property var entries: []
    property var value: null
    property bool filterEnabled: true
    readonly property alias searchText: field.text
    readonly property bool chosen: isChoice(value)
    readonly property var shownEntries: filterEnabled ? ViewRules.filterEntries(entries || [], typed ? field.text : "")
                                                      : (entries || [])
    property bool typed: false
    signal picked(var value)

    spacing: 4

    // a string property of a state reads "" once cleared
    function isChoice(v) { return v !== null && v !== undefined && v !== "" }
    function entryOf(v) {
        for (const e of (entries || []))
            if (e && e.value === v) return e
        return null
    }
    function hasDetail(e) { return !!e && !!e.detail && e.detail.length > 0 }
    // what the field holds for a chosen entry: the name alone when its detail stands apart
    function fieldTextOf(e) { return !e ? "" : hasDetail(e) ? e.name : e.label }
    readonly property string chosenDetail: chosen && hasDetail(entryOf(value)) ? entryOf(value).detail : ""
    function choose(entry) {
        typed = false
        field.text = fieldTextOf(entry)
        popup.close()
        picked(entry.value)
    }
    // Empties the field without reporting a change: the caller cleared its choice itself.
    function reset() {
        typed = false
        field.text = ""
        popup.close()
    }
    // The keyboard to the field, as Tab would bring it.
    function focusInput() { field.forceActiveFocus(Qt.TabFocusReason) }
    function clear() {
        typed = false
        field.text = ""
        picked(null)
    }

    // `chosen` may not have followed yet here: read the value itself
    onValueChanged: {
        if (isChoice(value)) {
            typed = false
            field.text = fieldTextOf(entryOf(value))
        } else if (!typed) {
            // cleared by the caller; a choice undone by typing keeps what was typed
            field.text = ""
        }
    }

    Label {
        visible: dropDown.label.length > 0
        text: dropDown.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }

    TextField {
        id: field
        // the field itself, for tests: "<name>.input" (the clear button: "<name>.clear")
        objectName: dropDown.objectName.length > 0 ? dropDown.objectName + ".input" : ""
        Layout.fillWidth: true
        Accessible.name: dropDown.label.length > 0 ? dropDown.label : placeholderText
        placeholderText: dropDown.placeholderText
        placeholderTextColor: Theme.placeholder
        color: dropDown.chosen ? Theme.ink(Theme.brand) : Theme.text
        font.weight: dropDown.chosen ? Font.DemiBold : Font.Normal
        rightPadding: (clearButton.visible ? clearButton.width + 8 : 12) + (detailLabel.visible ? detailLabel.width + 4 : 0)
        onTextEdited: {
            dropDown.typed = true
            popup.highlighted = 0
            popup.entered = false
            if (!popup.opened) popup.open()
            if (dropDown.chosen) dropDown.picked(null)
        }
        onPressed: if (!popup.opened) { popup.entered = false; popup.open() }
        // the list belongs to the field: it goes when the focus moves on
        onActiveFocusChanged: if (!activeFocus) popup.close()
        Keys.onDownPressed: {
            // a closed list opens on its first entry; an open (or opening) one steps down
            if (!popup.visible) {
                popup.highlighted = 0
                popup.entered = true
                popup.open()
            } else if (!popup.entered) {
                // the first match stays: Down after typing enters the list, as address bars do
                popup.entered = true
            } else {
                popup.highlighted = Math.min(popup.highlighted + 1, dropDown.shownEntries.length - 1)
            }
        }
        // a letter typed over a choice starts a new search with it: the chosen name goes, the key stays
        Keys.onPressed: event => {
            if (dropDown.chosen && event.text.length > 0 && event.text.charCodeAt(0) >= 32
                    && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
                field.selectAll()
            event.accepted = false
        }
        Keys.onUpPressed: {
            popup.entered = true
            popup.highlighted = Math.max(popup.highlighted - 1, 0)
        }
        Keys.onReturnPressed: event => field.chooseHighlighted(event)
        Keys.onEnterPressed: event => field.chooseHighlighted(event)
        Keys.onEscapePressed: event => {
            // open, Escape closes the list; closed, it is the page's or the dialog's
            event.accepted = popup.visible
            popup.close()
        }
        Keys.onDeletePressed: event => {
            event.accepted = dropDown.chosen
            if (dropDown.chosen) dropDown.clear()
        }
        // Return with the list shown (opening counts) chooses and goes no further; closed, the form takes it
        function chooseHighlighted(event) {
            const list = dropDown.shownEntries
            event.accepted = popup.visible && popup.highlighted >= 0 && popup.highlighted < list.length
            if (event.accepted) dropDown.choose(list[popup.highlighted])
            else popup.close()
        }

        Label {
            id: detailLabel
            objectName: dropDown.objectName.length > 0 ? dropDown.objectName + ".detail" : ""
            anchors.right: clearButton.visible ? clearButton.left : parent.right
            anchors.rightMargin: clearButton.visible ? 4 : 12
            anchors.verticalCenter: parent.verticalCenter
            visible: dropDown.chosenDetail.length > 0 && !dropDown.typed
            text: "— " + dropDown.chosenDetail
            textFormat: Text.PlainText
            color: Theme.ink(Theme.brand)
            font: field.font
        }

        ToolButton {
            id: clearButton
            objectName: dropDown.objectName.length > 0 ? dropDown.objectName + ".clear" : ""
            Accessible.name: "Clear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: dropDown.chosen
            focusPolicy: Qt.NoFocus
            implicitWidth: 32
            implicitHeight: 32
            contentItem: Icon { name: "close"; size: 18; color: Theme.textSecondary }
            onClicked: dropDown.clear()
        }
    }

    Popup {
        id: popup
        property int highlighted: 0
        // whether the keyboard walks the entries yet (typing shows the first match before that)
        property bool entered: false
        y: field.y + field.height + 2
        x: field.x
        width: field.width
        height: Math.min(list.contentHeight + 8, 280)
        padding: 4
        visible: false
        background: Rectangle {
            color: Theme.card
            radius: 8
            border.width: 1
            border.color: Theme.divider
        }
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: dropDown.shownEntries
            currentIndex: popup.highlighted
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: option
                required property var modelData
                required property int index
                width: ListView.view.width
                highlighted: index === popup.highlighted
                contentItem: RowLayout {
                    spacing: 4
                    Label {
                        objectName: "entryName"
                        Layout.fillWidth: true
                        text: dropDown.hasDetail(option.modelData) ? option.modelData.name : option.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text
                    }
                    Label {
                        objectName: "entryDetail"
                        visible: dropDown.hasDetail(option.modelData)
                        text: visible ? "— " + option.modelData.detail : ""
                        textFormat: Text.PlainText
                        color: Theme.text
                    }
                }
                onClicked: dropDown.choose(modelData)
            }
        }
    }
}
