import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Branches

// One expense: what it was for, the amount taken out, the branch (for the administrator), who and when.
ListCard {
    id: card
    property expenseEntry expense

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: card.expense.title
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
            elide: Text.ElideRight
        }
        Label {
            text: card.expense.amountText
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.ink(Theme.red)
        }
    }
    Label {
        visible: card.expense.branchName.length > 0
        text: card.expense.branchName
        textFormat: Text.PlainText
        color: Theme.textSecondary
    }
    Label {
        Layout.fillWidth: true
        text: card.expense.byline
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
}
