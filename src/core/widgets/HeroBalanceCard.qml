import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Kelda.Core

// The large gradient card at the top of the dashboards. Every text comes formatted.
// lines: a list of currencyAmount; actions: [HeroCardAction].
Item {
    id: card
    property string label: ""
    property string amount: ""
    property var lines: []
    property string subtitle: ""
    property list<HeroCardAction> actions
    property Component footer: null
    property var gradient: [Theme.brand, "#003A8C"]
    property bool hideable: false
    property Component avatar: null
    readonly property alias hidden: rule.hidden
    // what the chips, the buttons and a caller's avatar are filled with: white at 16 %, or a shade
    // where white text would not read on that
    readonly property color fill: rule.whiteFills ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, rule.fillShade)
    readonly property real radius: 20

    HeroBalanceCardState {
        id: rule
        amount: card.amount
        lines: card.lines ? card.lines : []
        hideable: card.hideable
        gradient: card.gradient ? card.gradient : []
    }

    implicitHeight: content.implicitHeight + 40
    implicitWidth: 320

    // a soft shadow in the first colour at 35 %: four widening layers that together reach 35 %
    // under the card and fade toward the edge
    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real spread: 2 + index * 3
            x: -spread + 2
            y: 8 - spread
            width: card.width + spread * 2 - 4
            height: card.height + spread * 2
            radius: card.radius + spread
            color: Theme.alpha(rule.gradientStops[0].color, 1 - Math.pow(0.65, 1 / 4))
        }
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            id: outline
            strokeWidth: 0
            strokeColor: "transparent"
            readonly property real w: card.width
            readonly property real h: card.height
            readonly property real r: Math.min(card.radius, w / 2, h / 2)
            fillGradient: LinearGradient {
                id: fill
                x1: 0; y1: 0
                x2: card.width; y2: card.height
                GradientStop { position: card.stopAt(0).position; color: card.stopAt(0).color }
                GradientStop { position: card.stopAt(1).position; color: card.stopAt(1).color }
                GradientStop { position: card.stopAt(2).position; color: card.stopAt(2).color }
                GradientStop { position: card.stopAt(3).position; color: card.stopAt(3).color }
            }
            startX: r; startY: 0
            PathLine { x: outline.w - outline.r; y: 0 }
            PathArc { x: outline.w; y: outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.w; y: outline.h - outline.r }
            PathArc { x: outline.w - outline.r; y: outline.h; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.r; y: outline.h }
            PathArc { x: 0; y: outline.h - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0; y: outline.r }
            PathArc { x: outline.r; y: 0; radiusX: outline.r; radiusY: outline.r }
        }
    }

    // Fixed stops bound to the rule (made and destroyed on the fly, the shape could read a stop
    // already on its way out); stops past the rule's own repeat its last one at the end.
    function stopAt(i) {
        const all = rule.gradientStops
        return all.length === 0 ? { position: 1, color: Theme.brand } : all[Math.min(i, all.length - 1)]
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Loader {
                active: card.avatar !== null
                visible: active
                sourceComponent: card.avatar
            }
            Label {
                id: heroLabel
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.letterSpacing: 1
                // full white, on a shade where the gradient is too light for small text
                color: "white" // reads on the card's gradient
                leftPadding: rule.textShade > 0 ? 6 : 0
                rightPadding: leftPadding
                topPadding: rule.textShade > 0 ? 2 : 0
                bottomPadding: topPadding
                background: Rectangle {
                    visible: rule.textShade > 0
                    width: heroLabel.contentWidth + heroLabel.leftPadding + heroLabel.rightPadding
                    radius: 6
                    color: Qt.rgba(0, 0, 0, rule.textShade)
                }
            }
            ToolButton {
                id: eye
                objectName: "heroEye"
                Accessible.name: rule.hidden ? "Show balance" : "Hide balance"
                visible: card.hideable
                implicitWidth: 36
                implicitHeight: 36
                contentItem: Icon { name: rule.hidden ? "visibility_off" : "visibility"; color: "white"; size: 20 }
                onClicked: rule.toggleHidden()
            }
        }

        Label {
            visible: !rule.usesLines
            Layout.fillWidth: true
            text: rule.shownAmount
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 30
            font.bold: true
            color: "white" // reads on the card's gradient
        }

        ColumnLayout {
            visible: rule.usesLines
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: rule.shownLines
                RowLayout {
                    id: entry
                    required property currencyAmount modelData
                    spacing: 10
                    Rectangle {
                        radius: 6
                        color: card.fill
                        implicitWidth: code.implicitWidth + 12
                        implicitHeight: code.implicitHeight + 6
                        Label {
                            id: code
                            objectName: "heroLineCurrency"
                            anchors.centerIn: parent
                            text: entry.modelData.currency
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: "white" // reads on the card's gradient
                        }
                    }
                    Label {
                        objectName: "heroLineAmount"
                        Layout.fillWidth: true
                        text: entry.modelData.amount
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 26
                        font.bold: true
                        color: "white" // reads on the card's gradient
                    }
                }
            }
        }

        Label {
            id: heroSubtitle
            visible: card.subtitle.length > 0
            Layout.fillWidth: true
            text: card.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: "white" // reads on the card's gradient
            leftPadding: rule.textShade > 0 ? 6 : 0
            rightPadding: leftPadding
            topPadding: rule.textShade > 0 ? 2 : 0
            bottomPadding: topPadding
            background: Rectangle {
                visible: rule.textShade > 0
                width: Math.min(heroSubtitle.width, heroSubtitle.contentWidth + heroSubtitle.leftPadding + heroSubtitle.rightPadding)
                radius: 6
                color: Qt.rgba(0, 0, 0, rule.textShade)
            }
        }

        Loader {
            Layout.fillWidth: true
            active: card.footer !== null
            visible: active
            sourceComponent: card.footer
        }

        Item {
            id: actionRow
            visible: card.actions.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 64
            readonly property real spacing: 10
            readonly property real cellWidth: card.actions.length > 0
                ? (width - spacing * (card.actions.length - 1)) / card.actions.length : 0
            Repeater {
                model: card.actions
                AbstractButton {
                    id: actionButton
                    required property var modelData
                    required property int index
                    x: index * (actionRow.cellWidth + actionRow.spacing)
                    width: actionRow.cellWidth
                    height: 64
                    Accessible.name: modelData.label
                    onClicked: modelData.triggered()
                    background: Rectangle {
                        radius: 14
                        readonly property real lift: actionButton.down ? 0.1 : (actionButton.hovered ? 0.05 : 0)
                        color: rule.whiteFills ? Qt.rgba(1, 1, 1, 0.16 + lift) : Qt.rgba(0, 0, 0, rule.fillShade + lift)
                    }
                    contentItem: ColumnLayout {
                        spacing: 4
                        Icon {
                            Layout.alignment: Qt.AlignHCenter
                            name: actionButton.modelData.icon
                            color: "white"
                            size: 22
                        }
                        Label {
                            Layout.fillWidth: true
                            Layout.leftMargin: 6
                            Layout.rightMargin: 6
                            text: actionButton.modelData.label
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: "white" // reads on the card's gradient
                        }
                    }
                }
            }
        }
    }
}
