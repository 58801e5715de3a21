import QtQuick
import QtQuick.Controls
import Kelda.Core

// A dialog's title as plain text, for `header:`: titles carry names from the server or the user,
// and the style's own header would render any markup in them.
Label {
    visible: text.length > 0
    textFormat: Text.PlainText
    elide: Text.ElideRight
    padding: 24
    bottomPadding: 0
    font.bold: true
    font.pixelSize: 16
    color: Theme.text
}
