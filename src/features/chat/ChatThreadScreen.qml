import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Chat

// "/chat/:userId": one conversation, kept current every few seconds, with the composer for text,
// images and voice messages.
Page {
    id: page
    property string userId: ""

    ChatThreadScreenState {
        id: screen
        objectName: "chatThreadState"
        userId: page.userId
        onScrollToBottom: Qt.callLater(list.slideToEnd)
    }
    // the composer has the keyboard from the start, so the first words typed are kept
    Component.onCompleted: {
        screen.open()
        Qt.callLater(field.forceActiveFocus)
    }

    background: Rectangle { color: Theme.pageBackground }

    header: ToolBar {
        Material.background: Theme.card
        Material.elevation: 0
        height: 56
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4
            ToolButton {
                objectName: "backButton"
                visible: App.router ? App.router.canPop : false
                Accessible.name: "Back"
                contentItem: Icon { name: "arrow_back"; color: Theme.text; size: 24 }
                onClicked: App.router.pop()
            }
            // the typing strip sits under the title inside the bar, so the messages never move for it
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: App.router && App.router.canPop ? 0 : 20
                spacing: 0
                Label {
                    objectName: "threadTitle"
                    Layout.fillWidth: true
                    text: screen.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: screen.otherTyping ? 18 : 20
                    font.weight: Font.DemiBold
                    color: Theme.text
                }
                Label {
                    objectName: "typingStrip"
                    visible: screen.otherTyping
                    text: "typing…"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.italic: true
                    color: Theme.textSecondary
                }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.divider
        }
    }

    WatermarkBackground {
        anchors.fill: parent
        ResponsiveBody {
            anchors.fill: parent

            AsyncView {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: chatWarnings.top
                loading: screen.loading
                error: screen.error
                hasError: screen.hasError
                hasValue: screen.messages.count > 0
                emptyText: "No messages yet — say hello."
                plainError: true

                ListView {
                    id: list
                    objectName: "threadMessages"
                    anchors.fill: parent
                    // where the inline editor's caret stands, for the editor a rebuild makes anew
                    property int editCaret: -1
                    clip: true
                    spacing: 8
                    topMargin: 16
                    bottomMargin: 16
                    leftMargin: 16
                    rightMargin: 16
                    model: screen.messages
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    function endY() { return Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height) }
                    function slideToEnd() {
                        slide.from = contentY
                        slide.to = endY()
                        slide.restart()
                    }
                    // the heights of bubbles not drawn before were estimates: go again until the end holds
                    property int settleLeft: 0
                    function settleAtEnd() {
                        const end = endY()
                        if (Math.abs(contentY - end) < 0.5 || settleLeft <= 0) return
                        settleLeft -= 1
                        contentY = end
                        Qt.callLater(settleAtEnd)
                    }
                    NumberAnimation {
                        id: slide
                        target: list
                        property: "contentY"
                        duration: 200
                        easing.type: Easing.OutCubic
                        onFinished: {
                            list.settleLeft = 20
                            list.settleAtEnd()
                        }
                    }

                    delegate: ChatBubble {
                        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                        maxBubbleWidth: page.width * 0.75
                        thread: screen
                    }
                }
            }

            // a message whose outcome is unknown stays said above the composer, with the thread's note
            WriteWarnings {
                id: chatWarnings
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: composer.top
                writes: screen.writes
                noteName: "threadRefresh"
            }

            // the composer row, or the recording bar over it while recording
            Item {
                id: composer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.max(composerRow.implicitHeight, 48) + 16

                RowLayout {
                    id: composerRow
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 4
                    // hidden, not removed, while recording: the held microphone keeps its press
                    opacity: screen.recording ? 0 : 1

                    ToolButton {
                        objectName: "imageButton"
                        enabled: !screen.sending && !screen.recording
                        Accessible.name: "Send an image"
                        ToolTip.visible: hovered
                        ToolTip.text: "Send an image"
                        contentItem: Icon { name: "image"; color: enabled ? Theme.primary : Theme.grey; size: 24 }
                        onClicked: screen.pickAndSendImage()
                    }
                    FormTextArea {
                        id: field
                        objectName: "composerField"
                        Layout.fillWidth: true
                        enabled: !screen.recording
                        // one to four lines, each as high as the field lays it out
                        Layout.maximumHeight: 4 * (lineCount > 0 ? contentHeight / lineCount : 20) + topPadding + bottomPadding
                        placeholderText: "Type a message…"
                        placeholderTextColor: Theme.textSubtle
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        // no binding: a draft the page replaced (a message went) is set here with the
                        // cursor at its end, where the next keys go
                        Connections {
                            target: screen
                            function onDraftChanged() {
                                if (field.text === screen.draft) return
                                field.text = screen.draft
                                field.cursorPosition = field.length
                            }
                        }
                        background: Rectangle {
                            radius: 20
                            color: Theme.fieldFill
                            border.width: field.activeFocus ? 2 : 1
                            border.color: field.activeFocus ? Theme.primary : Theme.cardBorder
                        }
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 10
                        bottomPadding: 10
                        // only the user's own changes count as typing
                        onTextChanged: if (text !== screen.draft) screen.draft = text
                        Keys.onReturnPressed: event => {
                            if (event.modifiers & Qt.ShiftModifier) event.accepted = false
                            else screen.send()
                        }
                        Keys.onEnterPressed: screen.send()
                    }
                    Item {
                        objectName: "microphone"
                        implicitWidth: 40
                        implicitHeight: 40
                        enabled: !screen.sending
                        ToolTip.visible: mic.containsMouse
                        ToolTip.text: "Hold to record a voice message"
                        Icon {
                            anchors.centerIn: parent
                            name: "mic"
                            size: 24
                            color: parent.enabled ? Theme.primary : Theme.grey
                        }
                        MouseArea {
                            id: mic
                            property bool held: false
                            anchors.fill: parent
                            hoverEnabled: true
                            onPressAndHold: {
                                held = true
                                screen.startRecording()
                            }
                            onReleased: if (held) { held = false; screen.finishRecording(true) }
                            onCanceled: held = false
                        }
                    }
                    RoundButton {
                        objectName: "sendButton"
                        enabled: !screen.sending && !screen.recording
                        highlighted: true
                        Material.background: Theme.primary
                        Accessible.name: "Send"
                        contentItem: Item {
                            implicitWidth: 24
                            implicitHeight: 24
                            Icon { anchors.centerIn: parent; visible: !screen.sending; name: "send"; color: Theme.primaryText; size: 20 }
                            BusyIndicator {
                                objectName: "sendSpinner"
                                anchors.centerIn: parent
                                visible: screen.sending
                                running: visible
                                width: 22
                                height: 22
                                Material.accent: Theme.primaryText
                            }
                        }
                        onClicked: screen.send()
                    }
                }

                Rectangle {
                    objectName: "recordingBar"
                    anchors.fill: parent
                    visible: screen.recording
                    color: Theme.card
                    MouseArea { anchors.fill: parent }
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 8
                        ToolButton {
                            objectName: "discardRecording"
                            Accessible.name: "Discard"
                            ToolTip.visible: hovered
                            ToolTip.text: "Discard"
                            contentItem: Icon { name: "delete"; color: Theme.red; size: 24 }
                            onClicked: screen.finishRecording(false)
                        }
                        Rectangle { width: 10; height: 10; radius: 5; color: Theme.red }
                        Label {
                            objectName: "recordingText"
                            Layout.fillWidth: true
                            text: screen.recordingText
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                        RoundButton {
                            objectName: "sendRecording"
                            highlighted: true
                            Material.background: Theme.primary
                            Accessible.name: "Send"
                            ToolTip.visible: hovered
                            ToolTip.text: "Send"
                            contentItem: Icon { name: "send"; color: Theme.primaryText; size: 20 }
                            onClicked: screen.finishRecording(true)
                        }
                    }
                }
            }
        }
    }
}
