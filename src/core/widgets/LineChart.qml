import QtQuick
import QtQuick.Shapes
import Kelda.Core

// A bare line chart: one value per step from left to right over a y axis from 0 to `yTop`, a
// line 2 wide and the area under it tinted; no grid, border or axis titles. New values move
// there over `animationMs`, linearly.
ValueChart {
    id: chart
    property real fillOpacity: 0.12
    growsNew: false

    readonly property var linePoints: {
        const v = shownValues()
        const w = width, h = height, t = yTop > 0 ? yTop : 1
        const y = a => h - Math.max(0, Math.min(1, a / t)) * h
        if (v.length === 0) return []
        if (v.length === 1) return [Qt.point(0, y(v[0])), Qt.point(w, y(v[0]))]
        const out = []
        for (let i = 0; i < v.length; ++i) out.push(Qt.point(i / (v.length - 1) * w, y(v[i])))
        return out
    }
    readonly property var areaPoints: {
        const p = linePoints
        if (p.length === 0) return []
        return p.concat([Qt.point(p[p.length - 1].x, height), Qt.point(p[0].x, height)])
    }

    Shape {
        anchors.fill: parent
        visible: chart.linePoints.length > 0
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Theme.alpha(chart.color, chart.fillOpacity)
            PathPolyline { path: chart.areaPoints }
        }
        ShapePath {
            strokeWidth: 2
            strokeColor: chart.color
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            capStyle: ShapePath.RoundCap
            PathPolyline { path: chart.linePoints }
        }
    }
}
