import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Transactions

// "/transactions", "/transactions/sending", "/transactions/receiving": the transfers 20 to a
// page with the view switch, the search, the filters and the pager.
ListPage {
    id: page
    property string view: "sending"
    pageTitle: screen.title
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    empty: screen.transfers.count === 0
    emptyText: screen.emptyText

    TransactionListScreenState {
        id: screen
        objectName: "transactionListState"
        view: page.view
        onOriginPickerCleared: originPicker.reset()
    }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "newTransferButton"
        visible: screen.showAdd
        label: "New Transfer"
        onClicked: screen.newTransfer()
    }

    above: [
        ColumnLayout {
            width: parent.width
            spacing: 12

            SegmentedControl {
                objectName: "viewSwitch"
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.preferredWidth: Math.min(implicitWidth, page.width - 32)
                options: ["Sending", "Receiving"]
                currentIndex: screen.view === "receiving" ? 1 : 0
                onActivated: index => screen.switchView(index === 1 ? "receiving" : "sending")
            }

            SearchBox {
                id: search
                objectName: "transferSearch"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: "Search name, phone, TX ID"
                rightPadding: submit.width + 8
                text: screen.search
                onTextEdited: screen.search = text
                onAccepted: screen.submitSearch()
                ToolButton {
                    id: submit
                    objectName: "transferSearchSubmit"
                    // Return in the field searches: the arrow is for the mouse, no Tab stop
                    focusPolicy: Qt.NoFocus
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: Icon { name: "arrow_forward"; size: 20; color: Theme.primary }
                    Accessible.name: "Search"
                    onClicked: screen.submitSearch()
                }
            }

            Flickable {
                objectName: "transferFilters"
                Layout.fillWidth: true
                Layout.preferredHeight: filters.implicitHeight
                contentWidth: filters.implicitWidth + 32
                contentHeight: filters.implicitHeight
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                RowLayout {
                    id: filters
                    x: 16
                    spacing: 8

                    PlainComboBox {
                        objectName: "branchFilter"
                        visible: screen.showBranchFilter
                        Layout.preferredWidth: 200
                        model: screen.branchLabels
                        currentIndex: screen.branchIndex
                        onActivated: index => screen.chooseBranch(index)
                    }
                    SearchableDropDown {
                        id: originPicker
                        objectName: "originPicker"
                        visible: screen.showOriginPicker
                        Layout.preferredWidth: 240
                        placeholderText: "Search origin branch…"
                        entries: screen.originEntries
                        value: screen.originId
                        onPicked: v => screen.chooseOrigin(v)
                    }
                    PlainComboBox {
                        objectName: "statusFilter"
                        Layout.preferredWidth: 170
                        model: screen.statusLabels
                        currentIndex: screen.statusIndex
                        onActivated: index => screen.chooseStatus(index)
                    }
                    DatePickerField {
                        objectName: "fromDate"
                        text: screen.fromText
                        initialDate: screen.fromInitial
                        firstDate: screen.firstDate
                        lastDate: screen.lastDate
                        onPicked: day => screen.pickFrom(day)
                    }
                    DatePickerField {
                        objectName: "toDate"
                        text: screen.toText
                        initialDate: screen.toInitial
                        firstDate: screen.firstDate
                        lastDate: screen.lastDate
                        onPicked: day => screen.pickTo(day)
                    }
                }
            }
        }
    ]
    below: [
        PagerRow {
            objectName: "transferPager"
            width: parent.width
            page: screen.page
            pages: screen.pages
            onPrevious: screen.previousPage()
            onNext: screen.nextPage()
        }
    ]

    RefreshList {
        objectName: "transferRows"
        model: screen.transfers
        query: screen.shownQuery
        spacing: 0
        onRefresh: screen.load()
        delegate: TransferRow {
            id: transferRow
            required property string transferId
            required property int index
            objectName: "transfer-" + transferId
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            divider: index > 0
            onClicked: screen.openTransfer(transferRow.transferId)
        }
    }
}
