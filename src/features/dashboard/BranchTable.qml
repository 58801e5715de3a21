import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// The administrator's branch performance table: nine weighted columns, a row per branch and a
// total row, at least 980 wide. A figure's column is never narrower than its widest text, so every
// figure shows whole (a branch's name is cut in its share); a page too narrow for them all scrolls
// the table sideways, its scroll bar showing that there is more.
ListCard {
    id: table
    property var columns: [] // branchColumn values
    property var branches: [] // branchTableRow values
    property branchTotal total
    readonly property real shareWidth: Math.max(980, width - 32)
    // room between a column's text and the next column's
    readonly property real gap: 12
    // the widest text of each column, in the type it is drawn in
    readonly property var needs: {
        const n = columns.map(c => c.heading.split(" ").reduce((w, word) => Math.max(w, headingType.advanceWidth(word)), 0))
        const fit = (i, metrics, text) => { if (i < n.length) n[i] = Math.max(n[i], metrics.advanceWidth(String(text))) }
        // a name is cut in the column's share of the narrowest table, a short one shows whole
        const nameShare = columns.length > 0 ? 980 * columns[0].weight / columns.reduce((sum, c) => sum + c.weight, 0) - gap : 0
        for (const b of branches) {
            if (n.length > 0) n[0] = Math.max(n[0], Math.min(36 + semiBoldType.advanceWidth(b.name), nameShare))
            fit(1, bodyType, b.agents)
            fit(2, bodyType, b.transactions)
            fit(2, smallType, b.done)
            fit(3, boldType, b.volume)
            for (const f of b.netFloat) fit(4, bodyType, f.text)
            fit(4, bodyType, "—")
            fit(5, bodyType, b.fees)
            fit(6, bodyType, b.commission)
            for (const o of b.opening) fit(7, bodyType, o)
            fit(7, smallItalicType, "Not set")
        }
        fit(0, boldType, "Total")
        for (const [i, key] of [[1, "agents"], [2, "transactions"], [3, "volume"], [5, "fees"], [6, "commission"]])
            fit(i, boldType, total[key])
        return n
    }
    // the weighted shares of the width, except that a column whose share is narrower than its text
    // takes what the text needs and the others share what is left
    readonly property var cellWidths: {
        const least = needs.map(n => Math.ceil(n) + gap)
        const fixed = columns.map(() => false)
        for (let changed = true; changed;) {
            changed = false
            let space = shareWidth, weight = 0
            columns.forEach((c, i) => { if (fixed[i]) space -= least[i]; else weight += c.weight })
            columns.forEach((c, i) => {
                if (!fixed[i] && space * c.weight / weight < least[i]) { fixed[i] = true; changed = true }
            })
            if (!changed) return columns.map((c, i) => fixed[i] ? least[i] : space * c.weight / weight)
        }
        return least
    }
    readonly property real rowWidth: cellWidths.reduce((sum, w) => sum + w, 0)
    readonly property color rule: Theme.dark ? "#334155" : "#E2E8F0"
    padding: 0

    // the table's type, as its labels draw it
    Label { id: typeProbe; visible: false }
    FontMetrics { id: bodyType; font: typeProbe.font }
    FontMetrics { id: boldType; font: Qt.font({ family: typeProbe.font.family, pixelSize: typeProbe.font.pixelSize, bold: true }) }
    FontMetrics { id: semiBoldType; font: Qt.font({ family: typeProbe.font.family, pixelSize: typeProbe.font.pixelSize, weight: Font.DemiBold }) }
    FontMetrics { id: smallType; font: Qt.font({ family: typeProbe.font.family, pixelSize: 11 }) }
    FontMetrics { id: smallItalicType; font: Qt.font({ family: typeProbe.font.family, pixelSize: 11, italic: true }) }
    FontMetrics { id: headingType; font: Qt.font({ family: typeProbe.font.family, pixelSize: 11, weight: Font.DemiBold }) }

    function cellWidth(i) { return cellWidths.length > i ? cellWidths[i] : 0 }
    function alignOf(i) {
        const a = columns.length > i ? columns[i].align : "left"
        return a === "right" ? Text.AlignRight : (a === "center" ? Text.AlignHCenter : Text.AlignLeft)
    }

    component Cell: Item {
        property int column: 0
        width: table.cellWidth(column)
        implicitHeight: 20
    }
    component CellText: Label {
        property int column: 0
        width: parent ? parent.width : 0
        horizontalAlignment: table.alignOf(column)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.text
    }

    Flickable {
        id: scroller
        objectName: "branchTableScroll"
        Layout.fillWidth: true
        readonly property bool sideways: contentWidth > width + 0.5
        // the scroll bar under the total row, not over it
        implicitHeight: body.implicitHeight + (sideways ? sideBar.height : 0)
        contentWidth: body.width
        contentHeight: body.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar { id: sideBar; policy: scroller.sideways ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        // Shift with the wheel scrolls sideways, as in a desktop table
        WheelHandler {
            acceptedModifiers: Qt.ShiftModifier
            enabled: scroller.sideways
            onWheel: event => {
                const step = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                scroller.contentX = Math.max(0, Math.min(scroller.contentWidth - scroller.width, scroller.contentX - step))
            }
        }

        Column {
            id: body
            width: table.rowWidth + 32

            // the header
            Item {
                width: parent.width
                height: 48
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: table.columns
                        Cell {
                            required property branchColumn modelData
                            required property int index
                            column: index
                            height: 32
                            CellText {
                                column: parent.index
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData.heading
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: Theme.textSecondary
                                ToolTip.visible: parent.modelData.tooltip.length > 0 && headingHover.hovered
                                ToolTip.text: parent.modelData.tooltip
                                HoverHandler { id: headingHover }
                            }
                        }
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: table.rule }
            }

            Repeater {
                model: table.branches
                Item {
                    id: branchRow
                    required property branchTableRow modelData
                    objectName: "branchRow"
                    width: body.width
                    height: cells.implicitHeight + 24
                    opacity: modelData.active ? 1 : 0.5
                    Row {
                        id: cells
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        Cell {
                            column: 0
                            height: 28
                            RowLayout {
                                anchors.fill: parent
                                spacing: 8
                                Rectangle {
                                    implicitWidth: 28
                                    implicitHeight: 28
                                    radius: 8
                                    color: Theme.alpha(Theme.primary, 0.12)
                                    Icon { anchors.centerIn: parent; name: "store"; size: 16; color: Theme.primary }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: Format.shownName(branchRow.modelData.name)
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.weight: Font.DemiBold
                                    color: Theme.text
                                }
                            }
                        }
                        Cell { column: 1; CellText { column: 1; text: branchRow.modelData.agents } }
                        Cell {
                            column: 2
                            implicitHeight: txColumn.implicitHeight
                            height: implicitHeight
                            Column {
                                id: txColumn
                                width: parent.width
                                CellText { column: 2; text: branchRow.modelData.transactions }
                                CellText { column: 2; text: branchRow.modelData.done; font.pixelSize: 11; color: Theme.ink("#16A34A") }
                            }
                        }
                        Cell { column: 3; CellText { column: 3; text: branchRow.modelData.volume; font.bold: true } }
                        Cell {
                            column: 4
                            implicitHeight: floatColumn.implicitHeight
                            height: implicitHeight
                            Column {
                                id: floatColumn
                                width: parent.width
                                Repeater {
                                    model: branchRow.modelData.netFloat
                                    CellText {
                                        required property netFloatCell modelData
                                        objectName: "netFloatLine"
                                        column: 4
                                        text: modelData.text
                                        color: modelData.negative ? Theme.ink(Theme.red) : Theme.ink("#2563EB")
                                    }
                                }
                                CellText {
                                    column: 4
                                    visible: branchRow.modelData.netFloat.length === 0
                                    text: "—"
                                    color: Theme.ink(Theme.grey)
                                }
                            }
                        }
                        Cell { column: 5; CellText { column: 5; text: branchRow.modelData.fees; color: Theme.ink("#16A34A") } }
                        Cell { column: 6; CellText { column: 6; text: branchRow.modelData.commission; color: Theme.ink("#D97706") } }
                        Cell {
                            column: 7
                            implicitHeight: openingColumn.implicitHeight
                            height: implicitHeight
                            Column {
                                id: openingColumn
                                width: parent.width
                                Repeater {
                                    model: branchRow.modelData.opening
                                    CellText { required property string modelData; column: 7; text: modelData; color: Theme.ink("#059669") }
                                }
                                CellText {
                                    column: 7
                                    visible: branchRow.modelData.opening.length === 0
                                    text: "Not set"
                                    font.pixelSize: 11
                                    font.italic: true
                                    color: Theme.ink(Theme.grey)
                                }
                            }
                        }
                        Cell {
                            column: 8
                            height: 24
                            StatusPill {
                                anchors.centerIn: parent
                                text: branchRow.modelData.statusText
                                tone: branchRow.modelData.active ? Theme.green : Theme.red
                            }
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: table.rule }
                }
            }

            // the total row
            Rectangle {
                objectName: "branchTotalRow"
                width: body.width
                height: 44
                color: Theme.dark ? Qt.rgba(1, 1, 1, 0.03) : Qt.rgba(0, 0, 0, 0.03)
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Cell { column: 0; CellText { column: 0; text: "Total"; font.bold: true } }
                    Cell { column: 1; CellText { column: 1; text: table.total.agents; font.bold: true } }
                    Cell { column: 2; CellText { column: 2; text: table.total.transactions; font.bold: true } }
                    Cell { column: 3; CellText { column: 3; text: table.total.volume; font.bold: true } }
                    Cell { column: 4; CellText { column: 4; text: "—"; font.bold: true; color: Theme.ink(Theme.grey) } }
                    Cell { column: 5; CellText { column: 5; text: table.total.fees; font.bold: true; color: Theme.ink("#16A34A") } }
                    Cell { column: 6; CellText { column: 6; text: table.total.commission; font.bold: true; color: Theme.ink("#D97706") } }
                    Cell { column: 7; CellText { column: 7; text: "—"; font.bold: true; color: Theme.ink(Theme.grey) } }
                    Cell { column: 8 }
                }
            }
        }
    }
}
