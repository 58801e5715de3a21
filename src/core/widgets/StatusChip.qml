import QtQuick
import QtQuick.Controls
import Kelda.Core

// A transfer status as a small rounded chip in the status colour.
Rectangle {
    id: chip
    property string status: ""
    readonly property color tone: TxStatusColors.forStatus(status)
    readonly property string label: ViewRules.statusChipText(status)
    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 8
    radius: height / 2
    color: Theme.alpha(tone, 0.12)

    Label {
        id: text
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        color: Theme.ink(chip.tone)
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
