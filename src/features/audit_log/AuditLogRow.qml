import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One audit record as a three-line row: the action's badge, the action, who and details, when.
Item {
    id: row
    // the record's texts, each a key of the list's rows
    required property string title
    required property string subtitle
    required property color color
    required property string when
    implicitHeight: Math.max(72, content.implicitHeight + 16)

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 16
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: Theme.alpha(row.color, 0.15)
            Icon {
                anchors.centerIn: parent
                name: "bolt"
                size: 22
                color: row.color
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Label {
            Layout.alignment: Qt.AlignTop
            text: row.when
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.ink(Theme.grey)
        }
    }
}
