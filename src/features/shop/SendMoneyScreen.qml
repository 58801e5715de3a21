import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

            ColumnLayout {
                id: column
                y: 16
                x: (flick.width - width) / 2
                width: Math.max(0, Math.min(flick.width - 32, 1100))
                spacing: 12

                RecipientSearch {
                    Layout.fillWidth: true
                    sendState: screen
                }
                // an unknown outcome met before the page was opened: said until the form says it
                MoneyWarning {
                    objectName: "sendWarning"
                    request: screen.money
                    visible: screen.money.unknownOutcome && !(screen.hasRecipient && !screen.hasResult)
                }
                PeerCard {
                    Layout.fillWidth: true
                    visible: screen.hasRecipient
                    sendState: screen
                }
                SendMoneyForm {
                    id: sendForm
                    Layout.fillWidth: true
                    visible: screen.hasRecipient && !screen.hasResult
                    sendState: screen
                }
                SentReceipt {
                    Layout.fillWidth: true
                    visible: screen.hasRecipient && screen.hasResult
                    sendState: screen
                    // the recipient kept, the next thing typed is the amount
                    onRestarted: KeyFocus.giveFirstFieldSoon(screen.hasRecipient ? sendForm : page)
                }
            }
        }
    }
}
