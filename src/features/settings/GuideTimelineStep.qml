import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Settings

// One numbered step of the guide: the number in a circle with a line down to the next step's
// circle (none after the last), and beside it the step's card.
Item {
    id: step
    property int number: 0
    property string title: ""
    property string iconName: ""
    property string body: ""
    property bool last: false
    property color tone: Theme.brand
    readonly property real gap: 14

    implicitHeight: card.implicitHeight + (last ? 0 : gap)

    Rectangle {
        id: circle
        x: 0
        y: 0
        width: 36
        height: 36
        radius: 18
        color: Theme.solid(step.tone)
        Label {
            anchors.centerIn: parent
            text: step.number
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: Theme.brandText
        }
    }
    // runs through the gap to the top of the next step's circle
    Rectangle {
        objectName: "connector"
        visible: !step.last
        x: circle.x + circle.width / 2 - 1
        y: circle.height
        width: 2
        height: step.height - circle.height
        color: Theme.alpha(step.tone, 0.35)
    }

    SettingsCard {
        id: card
        x: circle.width + 14
        width: step.width - x
        padding: 16
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 10
                color: Theme.alpha(step.tone, 0.12)
                Icon { anchors.centerIn: parent; name: step.iconName; size: 20; color: Theme.primary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: step.title
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: step.body
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
