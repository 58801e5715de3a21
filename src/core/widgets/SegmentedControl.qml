import QtQuick
import QtQuick.Controls
import Kelda.Core

// A single-choice row of segments. activated(index) fires on every click, also on the
// segment already chosen; the caller decides what that means and sets currentIndex. Each
// segment is named after the control and its index ("viewSwitch.1"), for tests.
// The keyboard meets it as one Tab stop whose arrow keys move the choice; Space, Return and
// letters change nothing, so keys meant for a field beside it never switch it.
Control {
    id: control
    property var options: []
    property int currentIndex: 0
    signal activated(int index)

    FontMetrics { id: metrics }
    readonly property real widestLabel: {
        let w = 0
        for (const o of (options || [])) w = Math.max(w, metrics.advanceWidth(String(o)))
        return w
    }
    // assistive tools hear the choice it holds; each segment says whether it is the one chosen
    Accessible.role: Accessible.RadioButton
    Accessible.name: currentIndex >= 0 && currentIndex < (options || []).length ? String(options[currentIndex]) : ""
    Accessible.checkable: true
    Accessible.checked: true
    implicitHeight: 40
    implicitWidth: Math.max(1, (options || []).length) * (widestLabel + 40) + 6
    padding: 0
    focusPolicy: Qt.StrongFocus

    function step(by) {
        const next = control.currentIndex + by
        if (next >= 0 && next < (control.options || []).length) control.activated(next)
    }
    Keys.onLeftPressed: step(control.mirrored ? 1 : -1)
    Keys.onRightPressed: step(control.mirrored ? -1 : 1)
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.fieldBorder
    }

    contentItem: Item {
        Row {
            id: row
            anchors.fill: parent
            anchors.margins: 3
            Repeater {
                model: control.options
                AbstractButton {
                    id: segment
                    required property int index
                    required property var modelData
                    readonly property bool chosen: index === control.currentIndex
                    objectName: control.objectName + "." + index
                    width: row.width / Math.max(1, control.options.length)
                    height: row.height
                    // the control is the Tab stop; a click leaves the keyboard where it was
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: String(modelData)
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    onClicked: control.activated(index)
                    background: Rectangle {
                        radius: height / 2
                        color: segment.chosen ? Theme.alpha(Theme.primary, 0.16)
                                              : (segment.hovered ? Theme.alpha(Theme.primary, 0.06) : "transparent")
                    }
                    contentItem: Label {
                        id: label
                        text: String(segment.modelData)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                        color: segment.chosen ? Theme.primary : Theme.text
                    }
                }
            }
        }
    }
}
