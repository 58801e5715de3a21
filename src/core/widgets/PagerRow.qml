import QtQuick
import QtQuick.Controls
import Kelda.Core

// Previous, "Page n of m", next; takes no space unless there is more than one page.
Item {
    id: pager
    property alias page: rule.page
    property alias pages: rule.pages
    signal previous()
    signal next()

    PagerRowState { id: rule }

    visible: rule.shown
    implicitWidth: row.implicitWidth
    implicitHeight: visible ? row.implicitHeight : 0

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        ToolButton {
            objectName: pager.objectName.length > 0 ? pager.objectName + ".previous" : ""
            Accessible.name: "Previous page"
            enabled: rule.canPrevious
            contentItem: Icon { name: "chevron_left"; color: parent.enabled ? Theme.text : Theme.grey }
            onClicked: pager.previous()
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: rule.text
            textFormat: Text.PlainText
            color: Theme.text
        }
        ToolButton {
            objectName: pager.objectName.length > 0 ? pager.objectName + ".next" : ""
            Accessible.name: "Next page"
            enabled: rule.canNext
            contentItem: Icon { name: "chevron_right"; color: parent.enabled ? Theme.text : Theme.grey }
            onClicked: pager.next()
        }
    }
}
