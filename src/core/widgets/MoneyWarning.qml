import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// Where to look after a request whose outcome is unknown; shown until one goes through.
Label {
    property MoneyRequestState request: null

    objectName: "moneyWarning"
    Layout.fillWidth: true
    visible: request ? request.unknownOutcome : false
    text: request ? request.warning : ""
    textFormat: Text.PlainText
    color: Theme.error
    wrapMode: Text.Wrap
}
