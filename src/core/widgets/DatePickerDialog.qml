import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A month calendar that offers the days from firstDate to lastDate. "OK" reports the chosen day
// through picked(date) (that day at local midnight); "Cancel" or a dismissal changes nothing.
// By keys the month is one Tab stop, the day under the keyboard (the chosen one on opening): the
// arrows move it by a day or a week, into the next or previous month too; Return or Space picks it.
Dialog {
    id: picker
    property date initialDate: new Date()
    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date()
    property date chosen: initialDate
    // the day the keyboard is on, and whether keys brought it there (then its ring shows)
    property date cursor: initialDate
    property bool keyed: false
    property int shownYear: 0
    property int shownMonth: 0
    signal picked(date day)

    function showMonth(d) {
        shownYear = d.getFullYear()
        shownMonth = d.getMonth()
    }
    function step(months) {
        const d = new Date(shownYear, shownMonth + months, 1)
        const firstMonth = new Date(firstDate.getFullYear(), firstDate.getMonth(), 1)
        const lastMonth = new Date(lastDate.getFullYear(), lastDate.getMonth(), 1)
        if (d < firstMonth || d > lastMonth) return
        showMonth(d)
        // the month's Tab stop stays within it: the same day of the month, or the nearest offered
        const last = new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate()
        cursor = clamp(new Date(d.getFullYear(), d.getMonth(), Math.min(cursor.getDate(), last)))
    }
    function clamp(d) {
        const first = new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate())
        const last = new Date(lastDate.getFullYear(), lastDate.getMonth(), lastDate.getDate())
        return d < first ? first : (d > last ? last : d)
    }
    // Moves the keyboard's day by `days`, showing its month; a day outside the offered ones stays put.
    function moveCursor(days) {
        const d = new Date(cursor.getFullYear(), cursor.getMonth(), cursor.getDate() + days)
        if (!ViewRules.dateSelectable(d, firstDate, lastDate)) return
        keyed = true
        cursor = d
        if (d.getMonth() !== shownMonth || d.getFullYear() !== shownYear) showMonth(d)
    }
    function focusCursor() {
        // the grid's delegates are the children of its contentItem (a list property: no for…of)
        const days = grid.contentItem.children
        for (let i = 0; i < days.length; ++i) {
            if (days[i].isCursor === true) { // qmllint disable type
                days[i].forceActiveFocus(keyed ? Qt.TabFocusReason : Qt.OtherFocusReason)
                return
            }
        }
    }

    parent: Overlay.overlay
    // the snack bar keeps off it
    onVisibleChanged: OpenSheets.showing(picker, visible)
    Component.onDestruction: OpenSheets.showing(picker, false)
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // modal: the keys go to the calendar (Tab through it, Escape as "Cancel"), never behind it
    focus: true
    onAboutToShow: {
        // opened from the keyboard: the opener still has it
        const opener = grid.Window.activeFocusItem
        keyed = opener !== null && opener.visualFocus === true // qmllint disable type
        chosen = initialDate
        showMonth(ViewRules.startMonth(initialDate, firstDate, lastDate))
        const onShown = initialDate.getMonth() === shownMonth && initialDate.getFullYear() === shownYear
        cursor = clamp(onShown ? initialDate : new Date(shownYear, shownMonth, 1))
    }
    onOpened: focusCursor()

    ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: picker.objectName.length > 0 ? picker.objectName + ".previous" : ""
                Accessible.name: "Previous month"
                contentItem: Icon { name: "chevron_left"; color: Theme.text }
                onClicked: picker.step(-1)
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale().standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
            }
            ToolButton {
                objectName: picker.objectName.length > 0 ? picker.objectName + ".next" : ""
                Accessible.name: "Next month"
                contentItem: Icon { name: "chevron_right"; color: Theme.text }
                onClicked: picker.step(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            delegate: Label {
                required property string shortName
                text: shortName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.textSecondary
                font.pixelSize: 12
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            month: picker.shownMonth
            year: picker.shownYear
            Keys.onPressed: event => {
                if (event.modifiers !== Qt.NoModifier) return
                const by = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                         : event.key === Qt.Key_Up ? -7 : event.key === Qt.Key_Down ? 7 : 0
                if (by === 0) return
                picker.moveCursor(by)
                event.accepted = true
            }
            delegate: AbstractButton {
                id: day
                required property var model
                // "<name>.day.<n>" for the shown month's days
                objectName: picker.objectName.length > 0 && model.month === grid.month ? picker.objectName + ".day." + model.day : ""
                readonly property bool allowed: model.month === grid.month
                                                && ViewRules.dateSelectable(model.date, picker.firstDate, picker.lastDate)
                readonly property bool isChosen: model.day === picker.chosen.getDate()
                                                 && model.month === picker.chosen.getMonth()
                                                 && model.year === picker.chosen.getFullYear()
                readonly property bool isCursor: model.month === grid.month
                                                 && model.day === picker.cursor.getDate()
                                                 && model.month === picker.cursor.getMonth()
                                                 && model.year === picker.cursor.getFullYear()
                implicitWidth: 40
                implicitHeight: 36
                enabled: allowed
                opacity: model.month === grid.month ? 1 : 0
                // the day that has the keyboard stays a stop until it has passed it on
                focusPolicy: isCursor || activeFocus ? Qt.TabFocus : Qt.NoFocus
                // the keyboard follows its day, also when the month turns under it
                onIsCursorChanged: if (isCursor && grid.activeFocus) forceActiveFocus(picker.keyed ? Qt.TabFocusReason : Qt.OtherFocusReason)
                onClicked: {
                    picker.keyed = day.visualFocus
                    picker.chosen = new Date(model.year, model.month, model.day)
                    picker.cursor = picker.chosen
                }
                background: Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: day.isChosen ? Theme.primary : (day.hovered && day.allowed ? Theme.alpha(Theme.primary, 0.1) : "transparent")
                    border.width: day.model.today && !day.isChosen ? 1 : 0
                    border.color: Theme.primary
                }
                contentItem: Label {
                    text: day.model.day
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: day.isChosen ? Theme.primaryText : (day.allowed ? Theme.text : Theme.ink(Theme.grey))
                }
            }
        }
    }

    footer: DialogButtonBox {
        id: buttonBox
        objectName: picker.objectName.length > 0 ? picker.objectName + ".buttons" : ""
        // the system decides which of the two stands first (Windows: "OK"); Tab goes as they stand
        function followPlaces() {
            if (okButton.x < cancelButton.x) KeyFocus.tabBefore(okButton, cancelButton)
            else KeyFocus.tabBefore(cancelButton, okButton)
        }
        TextButton {
            id: cancelButton
            objectName: picker.objectName.length > 0 ? picker.objectName + ".cancel" : ""
            text: "Cancel"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            onXChanged: buttonBox.followPlaces()
        }
        TextButton {
            id: okButton
            objectName: picker.objectName.length > 0 ? picker.objectName + ".ok" : ""
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            onXChanged: buttonBox.followPlaces()
        }
    }
    onAccepted: picked(new Date(chosen.getFullYear(), chosen.getMonth(), chosen.getDate()))
}
