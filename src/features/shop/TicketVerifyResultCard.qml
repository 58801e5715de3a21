import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The outcome of checking a code: red for a code that is not the shop's, amber for a ticket used
// before, green otherwise; "Confirm & Mark Used" for a ticket not used yet.
// card: TicketCheckState.card; busy: a marking is running.
Rectangle {
    id: box
    objectName: "ticketResult"
    property ticketCheckCard card
    property bool busy: false
    signal markUsed()

    readonly property color tone: box.card.tone === "invalid" ? Theme.red : box.card.tone === "used" ? Theme.amber : Theme.green

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Theme.alpha(tone, 0.1)
    border.width: 1
    border.color: Theme.alpha(tone, 0.4)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: box.card.tone === "invalid" ? "cancel" : box.card.tone === "used" ? "warning" : "check_circle"
                color: box.tone
                size: 22
            }
            Label {
                objectName: "ticketResultTitle"
                Layout.fillWidth: true
                text: box.card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.bold: box.card.tone !== "invalid"
                color: Theme.ink(box.tone)
            }
        }
        Repeater {
            model: box.card.lines
            Label {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
        }
        Label {
            objectName: "ticketUsedLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: box.card.usedLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
            color: Theme.ink(Theme.amber)
        }
        ButtonSpinner {
            objectName: "markUsedButton"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: box.card.canMarkUsed
            text: "Confirm & Mark Used"
            // the darker green: white text reads on it (5:1), not on the lighter one
            fill: Theme.bannerGreen
            textColor: "white"
            busy: box.busy
            onClicked: box.markUsed()
        }
    }
}
