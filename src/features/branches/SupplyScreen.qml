import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// "/supply": cash supplies between branches, by section, with a manager's decisions.
ListPage {
    id: page
    pageTitle: "Supply"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    SupplyScreenState { id: screen }
    MoneyRetryDialog { request: screen.money }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "newSupply"
        visible: screen.isManager
        label: "New Supply"
        extended: true
        onClicked: page.openRequest()
    }

    // the list's name in the title bar: the note beside it moves nothing on the page
    tools: RefreshNote {
        objectName: "supplyRefresh"
        refresh: screen.refresh
    }
    // an unknown outcome stays said above the list it names, also after the page was left
    above: ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 0
        MoneyWarning {
            objectName: "supplyWarning"
            Layout.margins: visible ? 16 : 0
            request: screen.money
        }
        MoneyWarning {
            objectName: "supplyRequestWarning"
            Layout.margins: visible ? 16 : 0
            request: screen.requestMoney
        }
    }

    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.reloadAfterUnknown()
    }
    function openRequest() { sheets.open(requestSheet, s => screen.prepareRequest(s)) }
    Component { id: requestSheet; SupplyRequestSheet {} }

    RefreshList {
        id: list
        objectName: "supplyList"
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: entry
            required property string kind
            required property string text
            required property supplyEntry card
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: kind === "card" ? cardRow : (kind === "title" ? titleRow : emptyRow)
            Component {
                id: cardRow
                SupplyCard {
                    supply: entry.card
                    deciding: screen.deciding
                    onDecide: d => screen.act(entry.card.id, d)
                }
            }
            Component { id: titleRow; SectionHeader { text: entry.text } }
            Component {
                id: emptyRow
                Label {
                    text: entry.text
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    topPadding: 24
                    bottomPadding: 24
                }
            }
        }
    }
}
