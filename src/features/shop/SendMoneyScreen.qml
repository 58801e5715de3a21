import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// "/send-money": find a shop by Pay ID (or a recent one), pick the shared agency, confirm the
// summary with its fee and then the PIN; the receipt offers "Send Another".
ListPage {
    id: page
    pageTitle: "Send Money"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    SendMoneyScreenState {
        id: screen
        onAskConfirm: confirmDialog.open()
    }
    Component.onCompleted: screen.load()

    PinConfirmDialog { pinState: screen.pinDialog }
    MoneyRetryDialog { request: screen.money }

    ConfirmDialog {
        id: confirmDialog
        objectName: "sendConfirmDialog"
        title: "Confirm Transfer"
        actionText: "Send"
        actionName: "confirmSend"
        cancelName: "confirmCancel"
        enterPressesAction: true
        onAnswered: yes => screen.answerConfirm(yes)

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            // the badge follows the name, not the dialog's edge
            Item {
                Layout.fillWidth: true
                implicitWidth: sendLine.implicitWidth + 20
                implicitHeight: Math.max(sendLine.implicitHeight, 16)
                Label {
                    id: sendLine
                    objectName: "confirmSendLine"
                    width: Math.min(implicitWidth, parent.width - 20)
                    text: screen.confirmLines.sendLine || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.text
                }
                VerifiedBadge {
                    objectName: "confirmBadge"
                    visible: screen.confirmLines.verified === true
                    size: 16
                    x: sendLine.contentWidth + 4
                    anchors.verticalCenter: sendLine.verticalCenter
                }
            }
            Label {
                text: screen.confirmLines.viaLine || ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Label {
                objectName: "confirmFeeLine"
                text: screen.confirmLines.feeLine || ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Label {
                objectName: "confirmTotalLine"
                text: screen.confirmLines.totalLine || ""
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
            }
        }
    }

    WatermarkBackground {
        anchors.fill: parent
        Flickable {
            id: flick
            objectName: "sendScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                y: 16
                x: (flick.width - width) / 2
                width: Math.max(0, Math.min(flick.width - 32, 1100))
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    text: "Find a company by its Pay ID (or scan its QR code) to send money to — only companies linked to the same Money Transfer Agency as you can be found."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    LabeledField {
                        objectName: "payIdField"
                        Layout.fillWidth: true
                        label: "Recipient's Pay ID"
                        placeholderText: "e.g. 1234567"
                        numeric: true
                        text: screen.payIdText
                        onEdited: t => screen.payIdText = t
                        onAccepted: screen.search()
                    }
                    ButtonSpinner {
                        objectName: "searchButton"
                        Layout.alignment: Qt.AlignBottom
                        Layout.preferredHeight: 56
                        iconName: "search"
                        text: ""
                        busy: screen.searching
                        allowed: !screen.searching
                        onClicked: screen.search()
                    }
                }
                Label {
                    objectName: "searchError"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: screen.searchError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.error
                }

                Label {
                    visible: screen.recents.count > 0
                    text: "Recently Sent To"
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.text
                }
                ListView {
                    objectName: "recentStrip"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 84
                    visible: count > 0
                    orientation: ListView.Horizontal
                    spacing: 14
                    clip: true
                    model: screen.recents
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "recent_" + index
                        width: 64
                        height: 84
                        CircleAvatarInitials {
                            id: avatar
                            anchors.horizontalCenter: parent.horizontalCenter
                            radius: 26
                            name: entry.modelData.name || ""
                        }
                        Label {
                            anchors.top: avatar.bottom
                            anchors.topMargin: 4
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: entry.modelData.name || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.text
                        }
                        TapHandler { onTapped: screen.searchRecent(modelData.payId || "") }
                        KeyOpener {
                            objectName: "recentOpen_" + entry.index
                            onClicked: screen.searchRecent(entry.modelData.payId || "")
                        }
                    }
                }

                // The found recipient.
                Rectangle {
                    objectName: "peerCard"
                    Layout.fillWidth: true
                    visible: screen.hasRecipient
                    implicitHeight: peerColumn.implicitHeight + 24
                    radius: 12
                    color: Theme.card
                    border.width: 1
                    border.color: Theme.divider
                    ColumnLayout {
                        id: peerColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 12
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                implicitWidth: 44
                                implicitHeight: 44
                                radius: 8
                                color: Theme.alpha(Theme.primary, 0.12)
                                Icon { anchors.centerIn: parent; name: "business"; size: 24; color: Theme.primary }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                RowLayout {
                                    spacing: 4
                                    Label {
                                        objectName: "peerName"
                                        Layout.maximumWidth: peerColumn.width - 140
                                        text: screen.recipient.name || ""
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.bold: true
                                        color: Theme.text
                                    }
                                    VerifiedBadge { visible: screen.recipient.verified === true; size: 15 }
                                }
                                Label {
                                    // fills, so that the column does and the check sits at the card's end
                                    Layout.fillWidth: true
                                    text: screen.recipient.payIdText || ""
                                    textFormat: Text.PlainText
                                    color: Theme.textSecondary
                                }
                            }
                            Icon { objectName: "peerCheck"; name: "check_circle"; size: 24; color: Theme.green }
                        }
                        Label {
                            objectName: "sharedAgencies"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: screen.recipient.agenciesLine || ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                }

                // The form.
                ColumnLayout {
                    objectName: "sendForm"
                    Layout.fillWidth: true
                    visible: screen.hasRecipient && !screen.hasResult
                    spacing: 12
                    Keys.onReturnPressed: event => sendButton.pressFromForm(event)
                    Keys.onEnterPressed: event => sendButton.pressFromForm(event)
                    Label {
                        text: "Send Money"
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.text
                    }
                    ChoiceField {
                        Layout.fillWidth: true
                        visible: screen.agencyChoices.length > 0
                        label: "Via Money Transfer Agency *"
                        choiceName: "agencyChoice"
                        choices: screen.agencyChoices
                        chosenId: screen.agencyId
                        onChosen: id => screen.agencyId = id
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        visible: screen.balanceLine.length > 0
                        implicitHeight: balanceText.implicitHeight + 20
                        radius: 8
                        color: Theme.alpha(Theme.primary, 0.08)
                        Label {
                            id: balanceText
                            objectName: "balanceLine"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.margins: 10
                            text: screen.balanceLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        LabeledField {
                            objectName: "amountField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            label: "Amount *"
                            numeric: true
                            text: screen.amountText
                            onEdited: t => screen.amountText = t
                        }
                        CurrencyField {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            currency: screen.currency
                            onChosen: code => screen.currency = code
                        }
                    }
                    Label {
                        objectName: "sendError"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: screen.sendError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.error
                    }
                    ButtonSpinner {
                        id: sendButton
                        objectName: "sendButton"
                        Layout.fillWidth: true
                        iconName: "send"
                        text: "Send"
                        busyText: "Sending…"
                        busy: screen.sending
                        allowed: screen.sendEnabled
                        onClicked: screen.send()
                    }
                }

                // The receipt.
                Rectangle {
                    objectName: "sentCard"
                    Layout.fillWidth: true
                    visible: screen.hasRecipient && screen.hasResult
                    implicitHeight: sentColumn.implicitHeight + 32
                    radius: 12
                    color: Theme.card
                    border.width: 1
                    border.color: Theme.divider
                    ColumnLayout {
                        id: sentColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 16
                        spacing: 8
                        RowLayout {
                            spacing: 8
                            Icon { name: "check_circle"; size: 28; color: Theme.green }
                            Label {
                                text: "Transfer Sent"
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.text
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                objectName: "sentLine"
                                text: screen.result.sentLine || ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.text
                            }
                            VerifiedBadge { visible: screen.recipient.verified === true; size: 16 }
                        }
                        Label {
                            objectName: "sentFeeLine"
                            Layout.fillWidth: true
                            text: screen.result.feeLine || ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                        }
                        Label {
                            objectName: "sentRef"
                            text: screen.result.refLine || ""
                            textFormat: Text.PlainText
                            font.family: "monospace"
                            color: Theme.textSecondary
                        }
                        OutlinedButton {
                            id: sendAnother
                            objectName: "sendAnotherButton"
                            Layout.fillWidth: true
                            text: "Send Another"
                            onVisibleChanged: if (visible) KeyFocus.give(sendAnother)
                            onClicked: {
                                screen.sendAnother()
                                KeyFocus.giveFirstFieldSoon(page)
                            }
                        }
                    }
                }
            }
        }
    }
}
