import QtQuick
import QtQuick.Controls
import Kelda.Core

// A section title above a list's cards: bold, small.
Label {
    textFormat: Text.PlainText
    font.bold: true
    font.pixelSize: 13
    color: Theme.text
    topPadding: 4
}
