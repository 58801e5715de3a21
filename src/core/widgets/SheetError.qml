import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// A sheet's error text in red above its fields; hidden while empty.
Label {
    Layout.fillWidth: true
    visible: text.length > 0
    textFormat: Text.PlainText
    color: Theme.error
    wrapMode: Text.Wrap
}
