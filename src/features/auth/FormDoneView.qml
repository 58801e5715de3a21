import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The confirmation after an account form was accepted: a green check, a heading, an optional
// line and one button.
ColumnLayout {
    id: done
    property string heading: ""
    property string line: ""
    property string buttonText: ""
    signal buttonClicked()

    Layout.fillWidth: true
    spacing: 12

    Icon {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 24
        name: "check_circle"
        size: 72
        width: 72
        height: 72
        color: Theme.green
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: done.heading
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.bold: true
        color: Theme.text
    }
    Label {
        visible: done.line.length > 0
        Layout.fillWidth: true
        text: done.line
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Theme.textSecondary
    }
    ButtonSpinner {
        objectName: "doneButton"
        Layout.fillWidth: true
        Layout.topMargin: 12
        text: done.buttonText
        onClicked: done.buttonClicked()
    }
}
