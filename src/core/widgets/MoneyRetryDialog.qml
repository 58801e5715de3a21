import QtQuick
import Kelda.Core

// Asks once more before a request whose last outcome is unknown goes again: shown while the
// MoneyRequestState asks, with its warning.
ConfirmDialog {
    id: retry
    property MoneyRequestState request: null

    objectName: "moneyRetry"
    title: "Try Again?"
    actionText: "Try Again"
    onAnswered: function(yes) { if (retry.request) retry.request.answer(yes) }

    Connections {
        target: retry.request
        function onAskingChanged() {
            // the text is set on opening: bound while closed, its wrapping loops over the dialog's height
            if (retry.request.asking) {
                retry.text = retry.request.warning
                retry.open()
            }
            else if (retry.visible) retry.close()
        }
    }
}
