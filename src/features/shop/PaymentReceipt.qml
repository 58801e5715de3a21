import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A shop's payment done: the tick and what was done, the payment's lines in a tinted box over its
// amount, a note when there is one, and the button that starts the next payment, which takes the
// keyboard as the receipt shows. The page's lines go inside, above the amount.
ColumnLayout {
    id: receipt
    // what was done: "Bill paid successfully"
    property string title
    property string amountText
    property string amountName
    // under the box; hidden when empty
    property string note
    property string noteName
    property string anotherText
    property string anotherName
    default property alias lines: linesColumn.data
    // the button was pressed
    signal another()
    spacing: 12
    RowLayout {
        spacing: 8
        Icon { name: "check_circle"; size: 28; color: Theme.green }
        Label {
            text: receipt.title
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: receiptColumn.implicitHeight + 24
        radius: 8
        color: Theme.alpha(Theme.primary, 0.08)
        ColumnLayout {
            id: receiptColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 6
            ColumnLayout {
                id: linesColumn
                Layout.fillWidth: true
                spacing: 6
            }
            Label {
                objectName: receipt.amountName
                text: receipt.amountText
                textFormat: Text.PlainText
                font.pixelSize: 24
                font.bold: true
                color: Theme.text
            }
        }
    }
    Label {
        objectName: receipt.noteName
        Layout.fillWidth: true
        visible: text.length > 0
        text: receipt.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        font.italic: true
        color: Theme.ink(Theme.amber)
    }
    ButtonSpinner {
        id: anotherButton
        objectName: receipt.anotherName
        Layout.fillWidth: true
        text: receipt.anotherText
        onVisibleChanged: if (visible) KeyFocus.give(anotherButton)
        onClicked: receipt.another()
    }
}
