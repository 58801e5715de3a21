import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// One branch: name and status, phone, a block per currency, counts, and the administrator's actions.
ListCard {
    id: card
    // the branch's texts, each a key of the list's rows
    required property string branchId
    required property string name
    required property string statusText
    required property bool isActive
    required property string phone  // empty: none on file
    required property var balances  // branchBalanceBlock values
    required property string addCurrency
    required property string footer
    required property string toggleText
    property bool admin: false
    signal editOpening(string currency)
    signal edit()
    signal toggle()
    signal remove()

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: Format.shownName(card.name)
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            color: Theme.text
            elide: Text.ElideRight
        }
        StatusPill {
            text: card.statusText
            tone: card.isActive ? Theme.green : Theme.red
        }
    }
    Label {
        visible: card.phone.length > 0
        text: card.phone
        textFormat: Text.PlainText
        color: Theme.textSecondary
    }
    Repeater {
        model: card.balances
        delegate: CurrencyBalanceBlock {
            required property branchBalanceBlock modelData
            Layout.fillWidth: true
            balance: modelData
            onEditOpening: card.editOpening(modelData.currency)
        }
    }
    TextButton {
        visible: card.addCurrency.length > 0
        text: "Add currency"
        leftPadding: 4
        contentItem: Row {
            spacing: 6
            Icon { name: "add"; size: 18; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: "Add currency"
                textFormat: Text.PlainText
                color: Theme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onClicked: card.editOpening(card.addCurrency)
    }
    Label {
        Layout.fillWidth: true
        text: card.footer
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
    RowLayout {
        visible: card.admin
        Layout.alignment: Qt.AlignRight
        spacing: 4
        TextButton { objectName: "editBranch:" + card.branchId; text: "Edit"; onClicked: card.edit() }
        TextButton { objectName: "toggleBranch:" + card.branchId; text: card.toggleText; onClicked: card.toggle() }
        TextButton { objectName: "deleteBranch:" + card.branchId; text: "Delete"; tint: Theme.red; onClicked: card.remove() }
    }
}
