import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Chat

// One message: own ones at the right in the primary colour, the others at the left. A long press
// on an own text message opens the inline editor. Texts take the colours meant for their bubble,
// so they read in both looks.
Item {
    id: root
    required property chatBubbleEntry bubble
    property ChatThreadScreenState thread: null
    property real maxBubbleWidth: 400
    readonly property bool mine: bubble.mine
    readonly property color ink: mine ? Theme.primaryText : Theme.text
    readonly property color faintInk: mine ? Theme.alpha(Theme.primaryText, 0.85) : Theme.textSubtle
    readonly property string imageUrl: bubble.imageUrl
    readonly property bool hasMedia: imageUrl !== "" || bubble.hasAudio
    objectName: "bubble-" + bubble.id
    implicitHeight: card.height

    Rectangle {
        id: card
        objectName: "bubbleCard"
        anchors.right: root.mine ? parent.right : undefined
        anchors.left: root.mine ? undefined : parent.left
        width: Math.min(root.maxBubbleWidth, root.width,
                        Math.max(column.implicitWidth, root.imageUrl !== "" ? root.maxBubbleWidth : 0))
        height: column.implicitHeight
        radius: 14
        color: root.mine ? Theme.primary : Theme.surfaceContainerHighest
        clip: true

        MouseArea {
            anchors.fill: parent
            onPressAndHold: root.thread.startEdit(root.bubble.id)
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            PlainImage {
                id: picture
                objectName: "bubbleImage"
                readonly property real inset: 24
                visible: root.imageUrl !== ""
                Layout.fillWidth: true
                // the bubble's width in the image's own shape, at most 220 high; 220 until it has come
                Layout.preferredHeight: !visible ? 0
                    : status === PlainImage.Error ? brokenImage.height + 2 * inset
                    : status === PlainImage.Ready && imageSize.width > 0 ? Math.min(220, width * imageSize.height / imageSize.width)
                    : 220
                source: root.imageUrl
                Icon {
                    id: brokenImage
                    objectName: "brokenImage"
                    anchors.top: parent.top
                    anchors.topMargin: picture.inset
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: parent.status === PlainImage.Error
                    name: "broken_image"
                    color: root.ink
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.thread.openImage(root.imageUrl)
                }
            }

            VoiceMessageBubble {
                visible: root.bubble.hasAudio
                Layout.leftMargin: 10
                Layout.topMargin: 8
                Layout.rightMargin: 14
                Layout.bottomMargin: 4
                playing: root.bubble.playing
                durationText: root.bubble.duration
                mine: root.mine
                onTapped: root.thread.togglePlayback(root.bubble.id)
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                Layout.bottomMargin: 10
                Layout.topMargin: root.hasMedia ? 6 : 10
                Layout.maximumWidth: root.maxBubbleWidth - 28
                spacing: 3

                RowLayout {
                    visible: root.bubble.editing
                    spacing: 2
                    TextField {
                        id: editor
                        objectName: "editField"
                        Layout.preferredWidth: 160
                        text: root.thread ? root.thread.editText : ""
                        color: root.ink
                        focus: visible
                        onVisibleChanged: if (visible) forceActiveFocus()
                        // A message that arrives changes the list, which takes the keyboard for itself
                        // (or builds its bubbles anew): the editor takes it back from the list, the
                        // window or the editor it replaces, with its caret where it stood.
                        readonly property ListView list: root.ListView.view // qmllint disable type
                        // (later: the bubble's message and place come once it is made)
                        Component.onCompleted: Qt.callLater(takeKeysBack)
                        onActiveFocusChanged: if (!activeFocus) Qt.callLater(takeKeysBack)
                        function takeKeysBack() {
                            const f = editor.Window.activeFocusItem
                            const dropped = !f || f === editor.list || !f.parent || !f.parent.parent
                                            || (f !== editor && f.objectName === editor.objectName)
                            if (!editor.visible || !dropped) return
                            editor.forceActiveFocus()
                            if (editor.list && editor.list.editCaret >= 0 && editor.list.editCaret <= editor.length) // qmllint disable type
                                editor.cursorPosition = editor.list.editCaret
                        }
                        onCursorPositionChanged: if (activeFocus && list) list.editCaret = cursorPosition
                        onTextEdited: root.thread.editText = text
                        onAccepted: root.thread.saveEdit()
                        // the editor's own buttons are for the mouse: Return saves, Escape cancels
                        Keys.onEscapePressed: root.thread.cancelEdit()
                    }
                    ToolButton {
                        objectName: "saveEdit"
                        Accessible.name: "Save"
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon { name: "check"; color: root.ink; size: 20 }
                        onClicked: root.thread.saveEdit()
                    }
                    ToolButton {
                        objectName: "cancelEdit"
                        Accessible.name: "Cancel"
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon { name: "close"; color: root.ink; size: 20 }
                        onClicked: root.thread.cancelEdit()
                    }
                }
                Label {
                    objectName: "bubbleBody"
                    visible: !root.bubble.editing && root.bubble.body !== ""
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.maxBubbleWidth - 28
                    text: root.bubble.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.ink
                }
                RowLayout {
                    spacing: 4
                    Label {
                        objectName: "bubbleTime"
                        text: root.bubble.time
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: root.faintInk
                    }
                    Label {
                        visible: root.bubble.edited
                        text: "(edited)"
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.italic: true
                        color: root.faintInk
                    }
                }
            }
        }
    }
}
