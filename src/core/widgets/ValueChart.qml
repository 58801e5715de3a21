import QtQuick
import Kelda.Core

// What the bare charts share: `values` over a y axis from 0 to `yTop`, and the move to new values
// over `animationMs`, linearly. With `growsNew` a value that had none before it grows from 0;
// without, a change in the number of values shows the new ones at once.
Item {
    id: chart
    property var values: []
    property real yTop: 1
    property color color: Theme.primary
    property int animationMs: 150
    property bool growsNew: true

    // the values drawn: from the last shown toward the new ones as `progress` runs to 1
    property var fromValues: []
    property var toValues: []
    property real progress: 1

    function shownValues() {
        if (progress >= 1 || (!growsNew && fromValues.length !== toValues.length)) return toValues
        const out = []
        for (let i = 0; i < toValues.length; ++i) {
            const from = i < fromValues.length ? fromValues[i] : 0
            out.push(from + (toValues[i] - from) * progress)
        }
        return out
    }
    onValuesChanged: {
        fromValues = shownValues()
        toValues = (values || []).slice()
        progress = 0
        morph.restart()
    }
    Component.onCompleted: {
        toValues = (values || []).slice()
        fromValues = toValues
    }
    NumberAnimation {
        id: morph
        target: chart
        property: "progress"
        from: 0
        to: 1
        duration: chart.animationMs
        easing.type: Easing.Linear
    }
}
