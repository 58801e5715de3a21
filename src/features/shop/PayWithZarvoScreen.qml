import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "/pay-with-zarvo": two options; "Pay a Bill" loads the shop and the bill connectors and shows
// the bill form, then its receipt with "Pay Another Bill"; "Buy Goods" is a notice for now.
ListPage {
    id: page
    pageTitle: "Pay with Zarvo"
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    PayWithZarvoScreenState { id: screen }
    MoneyRetryDialog { request: screen.money }

    // a button, so Tab reaches it and Space or Return chooses it as a click does
    component OptionCard: AbstractButton {
        id: card
        property string key: ""
        property string title: ""
        property string description: ""
        property string iconName: ""
        property bool chosen: false
        signal tapped()
        objectName: "option_" + key
        implicitHeight: cardColumn.implicitHeight + 32
        padding: 0
        onClicked: card.tapped()
        background: Rectangle {
            radius: 12
            color: Theme.card
            border.width: 1
            border.color: Theme.alpha(Theme.primary, card.chosen ? 0.5 : 0.15)
        }
        contentItem: Item {
            ColumnLayout {
                id: cardColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 8
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 10
                    color: Theme.alpha(Theme.primary, 0.12)
                    Icon { anchors.centerIn: parent; name: card.iconName; size: 24; color: Theme.primary }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.text
                }
                Label {
                    Layout.fillWidth: true
                    text: card.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Theme.ink(Theme.grey)
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "payScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            y: 16
            x: 16
            width: Math.max(0, flick.width - 32)
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Pay bills or buy goods directly from your Zarvo balance."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.grey)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                OptionCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    key: "bill"
                    chosen: screen.option === "bill"
                    onTapped: screen.select("bill")
                    title: "Pay a Bill"
                    description: "Pay electricity, water, and other bills through Zarvo."
                    iconName: "receipt"
                }
                OptionCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    key: "goods"
                    chosen: screen.option === "goods"
                    onTapped: screen.select("goods")
                    title: "Buy Goods"
                    description: "Pay a company for goods or services using their Pay ID."
                    iconName: "local_mall"
                }
            }

            Rectangle {
                objectName: "goodsNotice"
                Layout.fillWidth: true
                visible: screen.option === "goods"
                implicitHeight: goodsRow.implicitHeight + 24
                radius: 8
                color: Theme.alpha(Theme.amber, 0.12)
                border.width: 1
                border.color: Theme.alpha(Theme.amber, 0.4)
                RowLayout {
                    id: goodsRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 12
                    spacing: 8
                    Icon { name: "schedule"; size: 20; color: Theme.amber }
                    Label {
                        Layout.fillWidth: true
                        text: "Buy Goods is coming soon — this option isn't live yet."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.text
                    }
                }
            }

            // The bill option.
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: screen.option === "bill" && screen.billPhase === "loading"
                running: visible
            }
            Label {
                objectName: "billLoadError"
                Layout.fillWidth: true
                visible: screen.option === "bill" && screen.billPhase === "error"
                text: screen.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
            }
            Label {
                objectName: "noConnectors"
                Layout.fillWidth: true
                visible: screen.option === "bill" && screen.billPhase === "empty"
                text: "No bill payment options are available yet."
                textFormat: Text.PlainText
                color: Theme.ink(Theme.grey)
            }

            ColumnLayout {
                objectName: "billForm"
                Layout.fillWidth: true
                visible: screen.option === "bill" && screen.billPhase === "form" && !screen.hasResult
                spacing: 8
                Keys.onReturnPressed: event => payBillButton.pressFromForm(event)
                Keys.onEnterPressed: event => payBillButton.pressFromForm(event)
                ChoiceField {
                    Layout.fillWidth: true
                    spacing: 8
                    label: "Bill"
                    choiceName: "billChoice"
                    choices: screen.connectors
                    idKey: "key"
                    nameKey: "label"
                    chosenId: screen.connectorKey
                    onChosen: key => screen.connectorKey = key
                }
                ChoiceField {
                    Layout.fillWidth: true
                    spacing: 8
                    label: "Pay From"
                    choiceName: "payFromChoice"
                    choices: screen.agencies
                    chosenId: screen.agencyId
                    onChosen: id => screen.agencyId = id
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    LabeledField {
                        objectName: "accountField"
                        Layout.fillWidth: true
                        label: screen.accountLabel
                        text: screen.accountText
                        onEdited: t => screen.accountText = t
                        // Return here looks the account up, as its button does; it never pays
                        Keys.onReturnPressed: event => lookupButton.pressFromForm(event)
                        Keys.onEnterPressed: event => lookupButton.pressFromForm(event)
                    }
                    ButtonSpinner {
                        id: lookupButton
                        objectName: "lookupButton"
                        Layout.alignment: Qt.AlignBottom
                        Layout.preferredHeight: 48
                        outlined: true
                        iconName: "search"
                        text: ""
                        busy: screen.lookingUp
                        onClicked: screen.lookup()
                    }
                }
                Label {
                    objectName: "lookedUpName"
                    visible: text.length > 0
                    text: screen.lookedUpName
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.ink(Theme.green)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    CurrencyField {
                        Layout.fillWidth: false
                        Layout.preferredWidth: 100
                        choiceName: "billCurrency"
                        currency: screen.currency
                        onChosen: code => screen.currency = code
                    }
                    LabeledField {
                        objectName: "billAmount"
                        Layout.fillWidth: true
                        label: "Amount"
                        numeric: true
                        text: screen.amountText
                        onEdited: t => screen.amountText = t
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: screen.availableLine.length > 0
                    spacing: 8
                    Label {
                        objectName: "billAvailable"
                        text: screen.availableLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    RefreshNote {
                        objectName: "billRefresh"
                        refresh: screen.refresh
                    }
                }
                ButtonSpinner {
                    id: payBillButton
                    objectName: "payBillButton"
                    Layout.fillWidth: true
                    text: "Pay Bill"
                    busy: screen.paying
                    allowed: screen.payEnabled
                    onClicked: screen.pay()
                }
                // under the button: the warning coming into view moves nothing the user is about to press
                MoneyWarning { request: screen.money }
                Label {
                    objectName: "billNotLinked"
                    Layout.fillWidth: true
                    visible: screen.notLinked
                    text: "You're not linked to any Money Transfer Agency yet, so there's no balance to pay from."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.ink(Theme.amber)
                }
            }

            // The receipt.
            PaymentReceipt {
                objectName: "billReceipt"
                Layout.fillWidth: true
                visible: screen.option === "bill" && screen.hasResult && screen.billPhase === "form"
                title: "Bill paid successfully"
                amountText: screen.receipt.amountText
                amountName: "receiptAmount"
                anotherText: "Pay Another Bill"
                anotherName: "payAnotherButton"
                onAnother: {
                    screen.payAnother()
                    KeyFocus.giveFirstFieldSoon(page)
                }
                Label {
                    text: screen.receipt.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                Label {
                    objectName: "receiptAccount"
                    Layout.fillWidth: true
                    text: screen.receipt.accountLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.text
                }
                Label {
                    objectName: "receiptToken"
                    visible: text.length > 0
                    text: screen.receipt.tokenLine
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    color: Theme.text
                }
            }
        }
    }
}
