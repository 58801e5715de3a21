import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// "/expenses": a manager's branch expenses, or every branch's for the administrator with the
// spend of each branch today, this week and this month.
ListPage {
    id: page
    pageTitle: "Expenses"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    ExpensesScreenState { id: screen }
    Component.onCompleted: screen.open()

    action: FloatingButton {
        objectName: "recordExpense"
        visible: screen.canRecord
        label: "Record Expense"
        extended: true
        onClicked: page.openForm()
    }

    // the list's name in the title bar: the note beside it moves nothing on the page
    tools: RefreshNote {
        objectName: "expensesRefresh"
        refresh: screen.refresh
    }
    // an unknown outcome stays said above the list it names, also after the page was left
    above: ColumnLayout {
        width: parent ? parent.width : 0
        MoneyWarning {
            objectName: "expenseWarning"
            Layout.margins: visible ? 16 : 0
            request: screen.money
        }
    }

    SheetOpener {
        id: sheets
        host: page
        onReload: screen.load()
        onUnknownOutcome: screen.reloadAfterUnknown()
    }
    function openForm() { sheets.open(formSheet) }
    Component { id: formSheet; ExpenseFormSheet {} }

    RefreshList {
        model: screen.rows
        onRefresh: screen.load()
        delegate: Loader {
            id: entry
            required property string kind
            required property string text
            required property branchSpend summary
            required property expenseEntry expense
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: ({ title: titleRow, summary: summaryRow, gap: gapRow, empty: emptyRow, expense: expenseRow })[kind]
            Component { id: titleRow; SectionHeader { text: entry.text } }
            Component { id: summaryRow; BreakdownCard { summary: entry.summary } }
            Component { id: gapRow; Item { implicitHeight: 8 } }
            Component {
                id: emptyRow
                Label {
                    text: entry.text
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    topPadding: 24
                }
            }
            Component { id: expenseRow; ExpenseCard { expense: entry.expense } }
        }
    }
}
