import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The voice part of a bubble: play or pause, a sound wave and the length; a tap toggles playback.
ItemDelegate {
    id: root
    property bool playing: false
    property string durationText: "0:00"
    property bool mine: false
    readonly property color ink: mine ? Theme.primaryText : Theme.text
    signal tapped()
    objectName: "voiceButton"
    padding: 4
    background: Rectangle { radius: 20; color: root.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent" }
    onClicked: tapped()

    contentItem: RowLayout {
        spacing: 6
        Icon { name: root.playing ? "pause_circle" : "play_circle"; size: 32; color: root.ink }
        Icon { name: "graphic_eq"; size: 18; color: root.ink; opacity: 0.6 }
        Label {
            objectName: "voiceDuration"
            text: root.durationText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: root.ink
        }
    }
}
