import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The small grey line under a sheet's title.
Label {
    Layout.fillWidth: true
    Layout.topMargin: -8
    textFormat: Text.PlainText
    font.pixelSize: 12
    color: Theme.textSecondary
    wrapMode: Text.Wrap
}
