import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A section heading of the settings page: capitals, small, bold, slightly spaced, muted.
Label {
    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.leftMargin: 4
    textFormat: Text.PlainText
    font.capitalization: Font.AllUppercase
    font.pixelSize: 12
    font.bold: true
    font.letterSpacing: 1
    color: Theme.textSecondary
}
