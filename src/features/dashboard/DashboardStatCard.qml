import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// One figure of a dashboard: an icon in a small tinted box, the label, the value in large bold
// type (shrunk to fit) and, when it has one, a one-line note in grey.
ListCard {
    id: card
    required property statCard stat

    Rectangle {
        implicitWidth: 36
        implicitHeight: 36
        radius: 10
        color: Theme.alpha(Theme.primary, 0.12)
        Icon { anchors.centerIn: parent; name: card.stat.icon; size: 20; color: Theme.primary }
    }
    Label {
        Layout.fillWidth: true
        text: card.stat.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Label {
        objectName: "statValue"
        Layout.fillWidth: true
        Layout.preferredHeight: 30
        text: card.stat.value
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        font.pixelSize: 24
        font.bold: true
        color: Theme.text
    }
    Label {
        Layout.fillWidth: true
        visible: card.stat.note.length > 0
        text: card.stat.note
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: Theme.textSecondary
    }
}
