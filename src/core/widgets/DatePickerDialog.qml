import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// A month calendar that offers the days from firstDate to lastDate. "OK" reports the chosen day
// through picked(date) (that day at local midnight); "Cancel" or a dismissal changes nothing.
Dialog {
    id: picker
    property date initialDate: new Date()
    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date()
    property date chosen: initialDate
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
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Rectangle { color: Theme.scrim }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // modal: the keys go to the calendar (Tab through it, Escape as "Cancel"), never behind it
    focus: true
    onAboutToShow: {
        chosen = initialDate
        showMonth(ViewRules.startMonth(initialDate, firstDate, lastDate))
    }

    ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: picker.objectName.length > 0 ? picker.objectName + ".previous" : ""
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
            delegate: AbstractButton {
                id: day
                required property var model
                readonly property bool allowed: model.month === grid.month
                                                && ViewRules.dateSelectable(model.date, picker.firstDate, picker.lastDate)
                readonly property bool isChosen: model.day === picker.chosen.getDate()
                                                 && model.month === picker.chosen.getMonth()
                                                 && model.year === picker.chosen.getFullYear()
                implicitWidth: 40
                implicitHeight: 36
                enabled: allowed
                opacity: model.month === grid.month ? 1 : 0
                onClicked: picker.chosen = new Date(model.year, model.month, model.day)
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
                    color: day.isChosen ? Theme.primaryText : (day.allowed ? Theme.text : Theme.grey)
                }
            }
        }
    }

    footer: DialogButtonBox {
        TextButton {
            objectName: picker.objectName.length > 0 ? picker.objectName + ".cancel" : ""
            text: "Cancel"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        TextButton {
            objectName: picker.objectName.length > 0 ? picker.objectName + ".ok" : ""
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
    onAccepted: picked(new Date(chosen.getFullYear(), chosen.getMonth(), chosen.getDate()))
}
