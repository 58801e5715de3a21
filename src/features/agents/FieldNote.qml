import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A small line under a form field: its error in red, or a grey note; hidden while empty.
Label {
    property bool error: false
    Layout.fillWidth: true
    visible: text.length > 0
    textFormat: Text.PlainText
    font.pixelSize: 12
    color: error ? Theme.error : Theme.textSecondary
    wrapMode: Text.Wrap
}
