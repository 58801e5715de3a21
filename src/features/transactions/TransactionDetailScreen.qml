import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Transactions

// "/transactions/:id": one transfer with the actions its viewer may take, the PIN or the plain
// question before a change, the reason before a cancel, and the receipt (also Ctrl+Shift+P).
Page {
    id: page
    property string transactionId: ""
    // just created on New Transfer: once shown, the keyboard goes on to the transfer's next action
    property bool created: false
    // a dialog was answered: once the page shows again, the keyboard goes on to what comes next
    // (the receipt once sent or released, the same action again when left), never nowhere
    property bool answered: false
    // the action whose dialog it was: the keyboard goes back to it when it still shows
    property Item opener: null
    // until the transfer first shows: then the keyboard goes to its next action, however the page
    // was opened (a Return would otherwise fall through to the side bar)
    property bool opening: true
    readonly property alias loading: screen.loading
    readonly property alias error: screen.error

    TransactionDetailScreenState {
        id: screen
        objectName: "transactionDetailState"
        transactionId: page.transactionId
        onConfirmationAsked: (change, title, message) => {
            confirmDialog.change = change
            confirmDialog.title = title
            confirmDialog.text = message
            confirmDialog.open()
        }
        onScrollToTopRequested: if (body.contentItem) body.contentItem.flick.contentY = body.contentItem.flick.originY // qmllint disable type
    }
    Component.onCompleted: screen.open()

    background: Rectangle { color: Theme.pageBackground }
    header: TitleBar {
        title: screen.title
        onBackClicked: screen.back()
    }

    // while the transfer is shown the page holds the focus; Ctrl+Shift+P prints (the state
    // ignores it without the right or while a print runs, held keys included)
    focus: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_P && (event.modifiers & Qt.ControlModifier) && (event.modifiers & Qt.ShiftModifier)) {
            event.accepted = true
            if (screen.showBody) screen.printReceipt(page)
        }
    }
    Connections {
        target: screen
        function onLoadingChanged() { if (!screen.loading) page.takeKeys() }
    }

    // a closed dialog hands the keyboard back to the page (the window would keep it otherwise)
    function takeKeys() {
        if (!screen.showBody) return
        page.forceActiveFocus()
        // the body is made once the load is over
        if (page.created || page.answered || page.opening) Qt.callLater(page.nextAction)
    }
    function nextAction() {
        const shown = body.contentItem
        if (!(page.created || page.answered || page.opening) || !shown) return
        const next = page.opener && page.opener.visible && page.opener.enabled ? page.opener : shown.nextAction // qmllint disable type
        // busy with the change: once it has loaded again
        if (!next || !next.visible || !next.enabled) return
        page.created = false
        page.answered = false
        page.opening = false
        page.opener = null
        KeyFocus.give(next)
    }
    function dialogClosed() {
        page.answered = true
        page.takeKeys()
    }
    ConfirmDialog {
        id: confirmDialog
        objectName: "transferConfirmDialog"
        property string change: ""
        actionText: "Confirm"
        onAnswered: yes => { if (yes) screen.confirmed(change) }
        onClosed: page.dialogClosed()
    }
    CancelReasonDialog {
        id: reasonDialog
        objectName: "cancelReasonDialog"
        onAnswered: reason => screen.cancelTransfer(reason)
        onClosed: page.dialogClosed()
    }
    PinConfirmDialog {
        objectName: "transferPinDialog"
        pinState: screen.pinDialog
        onClosed: page.dialogClosed()
    }
    // one per action: only a retry of the action whose outcome is unknown is asked
    MoneyRetryDialog {
        request: screen.sendMoney
        onClosed: page.dialogClosed()
    }
    MoneyRetryDialog {
        request: screen.verifyMoney
        onClosed: page.dialogClosed()
    }
    MoneyRetryDialog {
        request: screen.cancelMoney
        // beside "Try Again", "Cancel" would read as cancelling the transfer
        cancelText: "Not Now"
        onClosed: page.dialogClosed()
    }

    WatermarkBackground {
        anchors.fill: parent
        ResponsiveBody {
            id: responsive
            anchors.fill: parent

            // the failure alone in red: the user leaves and reopens the page to try again
            AsyncView {
                id: body
                anchors.fill: parent
                loading: screen.loading
                error: screen.error
                hasError: screen.hasError
                hasValue: screen.showBody
                plainError: true
                emptyText: ""
                content: details
            }
        }
    }

    Component {
        id: details
        Item {
            readonly property alias flick: flick
            // never "Cancel Transfer": a Return there would start undoing what was just made
            readonly property Item nextAction: printButton.visible ? printButton : verifyButton.visible ? verifyButton : markSentButton
            PullToRefresh {
                target: flick
                onRefresh: screen.load()
            }
            Flickable {
                id: flick
                objectName: "transferScroll"
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight + 48
                boundsBehavior: Flickable.DragAndOvershootBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    x: 16
                    y: 16
                    width: flick.width - 32
                    spacing: 12

                    MoneyWarning { request: screen.shownMoney }

                    ListCard {
                        Layout.fillWidth: true
                        padding: 20

                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                objectName: "transferCode"
                                Layout.fillWidth: true
                                text: screen.card.txId
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 15
                                color: Theme.text
                            }
                            RefreshNote {
                                objectName: "transferRefresh"
                                refresh: screen.refresh
                            }
                            StatusChip {
                                objectName: "transferStatus"
                                status: screen.card.status
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Label {
                                objectName: "transferAmount"
                                text: screen.card.amount
                                textFormat: Text.PlainText
                                font.pixelSize: 28
                                font.bold: true
                                color: Theme.text
                            }
                            Label {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignBottom
                                objectName: "transferCommission"
                                bottomPadding: 4
                                text: screen.card.commission
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.textSecondary
                            }
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 24
                            InfoSection {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                title: screen.card.sender.title
                                rows: screen.card.sender.rows
                            }
                            InfoSection {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                title: screen.card.recipient.title
                                rows: screen.card.recipient.rows
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 24
                            InfoSection {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                title: screen.card.info.title
                                rows: screen.card.info.rows
                            }
                            InfoSection {
                                objectName: "processingSection"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                visible: screen.card.processing.rows.length > 0
                                title: screen.card.processing.title
                                rows: screen.card.processing.rows
                            }
                            Item {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                visible: screen.card.processing.rows.length === 0
                            }
                        }
                        InfoSection {
                            Layout.fillWidth: true
                            visible: screen.card.notes.rows.length > 0
                            title: screen.card.notes.title
                            rows: screen.card.notes.rows
                        }
                    }

                    ActionButton {
                        id: printButton
                        objectName: "printButton"
                        Layout.fillWidth: true
                        visible: screen.canPrint
                        outlined: true
                        fill: Theme.primary
                        text: screen.printing ? "Printing…" : "Print Receipt"
                        iconName: "print"
                        busy: screen.printing
                        onClicked: screen.printReceipt(page)
                    }

                    BusyIndicator {
                        objectName: "changeSpinner"
                        Layout.alignment: Qt.AlignHCenter
                        visible: screen.busy
                        running: visible
                    }
                    ActionButton {
                        id: markSentButton
                        objectName: "markSentButton"
                        Layout.fillWidth: true
                        visible: !screen.busy && screen.canSend
                        text: "Mark as Sent"
                        iconName: "send"
                        fill: Theme.brand
                        onClicked: {
                            page.opener = markSentButton
                            screen.markSent()
                        }
                    }
                    ActionButton {
                        id: verifyButton
                        objectName: "verifyButton"
                        Layout.fillWidth: true
                        visible: !screen.busy && screen.canVerify
                        text: "Verify & Release"
                        iconName: "check"
                        fill: Theme.bannerGreen
                        onClicked: {
                            page.opener = verifyButton
                            screen.verify()
                        }
                    }
                    ActionButton {
                        id: cancelButton
                        objectName: "cancelButton"
                        Layout.fillWidth: true
                        visible: !screen.busy && screen.canCancel
                        text: "Cancel Transfer"
                        iconName: "cancel"
                        outlined: true
                        fill: Theme.red
                        onClicked: {
                            page.opener = cancelButton
                            reasonDialog.open()
                        }
                    }
                }
            }
        }
    }
}
