import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One entry of a settings card: icon, title, an optional subtitle, and a chevron when it opens a page.
ItemDelegate {
    id: entry
    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property bool chevron: true

    Layout.fillWidth: true
    // read as the title it shows, the subtitle after it
    Accessible.name: title
    Accessible.description: subtitle
    // Tab reaches every entry; Return or Space opens it as a click does
    focusPolicy: Qt.TabFocus
    // the ring inside the entry: the card around it clips what lies outside
    readonly property Item focusFrame: background
    leftPadding: 16
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12
    background: Rectangle {
        color: entry.hoverEnabled && entry.hovered && entry.chevron ? Theme.alpha(Theme.text, 0.05) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 10
            color: Theme.alpha(Theme.primary, 0.12)
            Icon { anchors.centerIn: parent; name: entry.iconName; size: 20; color: Theme.primary }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: entry.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: entry.subtitle.length > 0
                text: entry.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Icon {
            visible: entry.chevron
            name: "chevron_right"
            size: 22
            color: Theme.textSecondary
        }
    }
}
