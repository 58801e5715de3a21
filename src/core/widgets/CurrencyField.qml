import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// The "Currency" drop-down beside an amount. `currency` shows the choice; chosen(code) reports one.
// `choiceName` names the drop-down for the tests that press it.
ColumnLayout {
    id: field
    property var currencies: ViewRules.currencies
    property string currency: "SSP"
    property string choiceName: "currencyChoice"
    signal chosen(string code)
    spacing: 4

    Label {
        text: "Currency"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    PlainComboBox {
        objectName: field.choiceName
        Layout.fillWidth: true
        model: field.currencies
        currentIndex: Math.max(0, field.currencies.indexOf(field.currency))
        onActivated: index => field.chosen(field.currencies[index])
    }
}
