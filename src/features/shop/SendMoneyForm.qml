import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The transfer to the found shop: the agency it goes through, the balance there, the amount.
ColumnLayout {
    id: form
    required property SendMoneyScreenState sendState
    objectName: "sendForm"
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
        visible: form.sendState.agencyChoices.length > 0
        label: "Via Money Transfer Agency *"
        choiceName: "agencyChoice"
        choices: form.sendState.agencyChoices
        chosenId: form.sendState.agencyId
        onChosen: id => form.sendState.agencyId = id
    }
    Rectangle {
        Layout.fillWidth: true
        visible: form.sendState.balanceLine.length > 0
        implicitHeight: balanceText.implicitHeight + 20
        radius: 8
        color: Theme.alpha(Theme.primary, 0.08)
        Label {
            id: balanceText
            objectName: "balanceLine"
            anchors.left: parent.left
            anchors.right: balanceRefresh.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 10
            anchors.rightMargin: balanceRefresh.shown ? 8 : 0
            text: form.sendState.balanceLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text
        }
        RefreshNote {
            id: balanceRefresh
            objectName: "balanceRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            refresh: form.sendState.refresh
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
            text: form.sendState.amountText
            onEdited: t => form.sendState.amountText = t
        }
        CurrencyField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            currency: form.sendState.currency
            onChosen: code => form.sendState.currency = code
        }
    }
    Label {
        objectName: "sendError"
        Layout.fillWidth: true
        visible: text.length > 0
        text: form.sendState.sendError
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
        busy: form.sendState.sending
        allowed: form.sendState.sendEnabled
        onClicked: form.sendState.send()
    }
    // under the button: the warning coming into view moves nothing the user is about to press
    MoneyWarning {
        objectName: "sendFormWarning"
        request: form.sendState.money
    }
}
