import QtQuick
import QtQuick.Controls
import Kelda.Core

// sender → recipient, each name cut in its own share: a name that fits stays whole and the other
// takes the rest, and two long ones take half each.
Item {
    id: names
    property string sender: ""
    property string recipient: ""
    objectName: "transferNames"
    implicitHeight: senderLabel.implicitHeight
    readonly property real room: Math.max(0, width - arrow.implicitWidth)
    readonly property real senderWidth: Math.min(senderLabel.implicitWidth, Math.max(room / 2, room - recipientLabel.implicitWidth))
    Label {
        id: senderLabel
        objectName: "transferSender"
        width: names.senderWidth
        text: names.sender
        textFormat: Text.PlainText
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        color: Theme.text
    }
    Label {
        id: arrow
        x: senderLabel.width
        text: " → "
        font.weight: Font.DemiBold
        color: Theme.text
    }
    Label {
        id: recipientLabel
        objectName: "transferRecipient"
        x: arrow.x + arrow.implicitWidth
        width: Math.min(implicitWidth, names.room - names.senderWidth)
        text: names.recipient
        textFormat: Text.PlainText
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        color: Theme.text
    }
}
