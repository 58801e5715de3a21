import QtQuick
import QtQuick.Shapes
import Kelda.Core

// A bare bar chart: one bar per value from left to right over a y axis from 0 to `yTop`, each
// `barWidth` wide with corners rounded by `radius`, spread evenly over the width; no grid, border
// or axis titles. New values grow there over `animationMs`, linearly.
ValueChart {
    id: chart
    property real barWidth: 10
    property real radius: 3

    // every bar as one closed outline with rounded corners, in one path
    readonly property string barsPath: {
        const v = shownValues()
        const n = v.length, w = width, h = height, t = yTop > 0 ? yTop : 1
        if (n === 0 || w <= 0 || h <= 0) return ""
        const bw = Math.min(barWidth, w / n)
        let d = ""
        for (let i = 0; i < n; ++i) {
            const bh = Math.max(0, Math.min(1, v[i] / t)) * h
            if (bh <= 0) continue
            const r = Math.min(radius, bw / 2, bh / 2)
            const x = (i + 0.5) * w / n - bw / 2, y = h - bh
            d += "M" + (x + r) + " " + y + " H" + (x + bw - r)
               + " A" + r + " " + r + " 0 0 1 " + (x + bw) + " " + (y + r)
               + " V" + (h - r) + " A" + r + " " + r + " 0 0 1 " + (x + bw - r) + " " + h
               + " H" + (x + r) + " A" + r + " " + r + " 0 0 1 " + x + " " + (h - r)
               + " V" + (y + r) + " A" + r + " " + r + " 0 0 1 " + (x + r) + " " + y + " Z "
        }
        return d
    }

    Shape {
        anchors.fill: parent
        visible: chart.barsPath.length > 0
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: chart.color
            PathSvg { path: chart.barsPath }
        }
    }
}
