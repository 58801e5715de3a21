import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Customers

// "/customers": the customers found by name or phone, searched on the server when the search is
// submitted; a card opens the customer's page.
ListPage {
    id: page
    pageTitle: "Customer Management"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    CustomersScreenState { id: screen }
    Component.onCompleted: screen.open()

    RefreshList {
        id: list
        objectName: "customerList"
        model: screen.cards
        onRefresh: screen.load()
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            SecretTextField {
                label: "Search"
                placeholder: "Name or phone…"
                leadingIcon: "search"
                input.objectName: "customerSearch"
                text: screen.search
                onEdited: t => screen.search = t
                onAccepted: screen.load()
            }
            Label {
                Layout.fillWidth: true
                visible: screen.cards.count === 0
                text: "No customers found"
                textFormat: Text.PlainText
                color: Theme.ink(Theme.grey)
                horizontalAlignment: Text.AlignHCenter
                topPadding: 24
                bottomPadding: 24
            }
            Item { implicitHeight: 0 }
        }
        delegate: CustomerCard {
            id: customer
            required property int index
            objectName: "customerCard" + index
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            onOpened: screen.openCustomer(customer.customerId)
        }
    }
}
