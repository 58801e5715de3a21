import QtQuick
import QtQuick.Controls
import Kelda.Core
import Kelda.Shop

// "/send-money": find a shop by Pay ID (or a recent one), pick the shared agency, confirm the
// summary with its fee and then the PIN; the receipt offers "Send Another".
ListPage {
    id: page
    pageTitle: "Send Money"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    SendMoneyScreenState {
        id: screen
        onSummaryToConfirm: confirmDialog.open()
    }
    Component.onCompleted: screen.open()

    PinConfirmDialog { pinState: screen.pinDialog }
    MoneyRetryDialog { request: screen.money }
    SendConfirmDialog { id: confirmDialog; sendState: screen }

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

            // A positioner, not a layout: it places each part again whenever one's height or
            // visibility changes. A layout of these nested layouts, built at no width and widened
            // with the warning shown, kept the search's rows where the narrow width had put them:
            // the Pay ID field drawn lower than its place and the card over it.
            Column {
                id: column
                y: 16
                x: (flick.width - width) / 2
                width: Math.max(0, Math.min(flick.width - 32, 1100))
                spacing: 12

                RecipientSearch {
                    width: column.width
                    sendState: screen
                }
                // an unknown outcome met before the page was opened: said until the form says it
                MoneyWarning {
                    objectName: "sendWarning"
                    width: column.width
                    request: screen.money
                    visible: screen.money.unknownOutcome && !(screen.hasRecipient && !screen.hasResult)
                }
                PeerCard {
                    width: column.width
                    visible: screen.hasRecipient
                    sendState: screen
                }
                SendMoneyForm {
                    id: sendForm
                    width: column.width
                    visible: screen.hasRecipient && !screen.hasResult
                    sendState: screen
                }
                SentReceipt {
                    width: column.width
                    visible: screen.hasRecipient && screen.hasResult
                    sendState: screen
                    // the recipient kept, the next thing typed is the amount
                    onRestarted: KeyFocus.giveFirstFieldSoon(screen.hasRecipient ? sendForm : page)
                }
            }
        }
    }
}
