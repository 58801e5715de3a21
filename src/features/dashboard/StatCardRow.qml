import QtQuick
import QtQuick.Layouts
import Kelda.Dashboard

// Statistic cards side by side, of equal width and height; with `columns` 2, a grid of two.
GridLayout {
    id: grid
    property var cards: [] // statCard values
    columns: 4
    columnSpacing: 12
    rowSpacing: 12
    Repeater {
        model: grid.cards
        DashboardStatCard {
            required property statCard modelData
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            stat: modelData
        }
    }
}
