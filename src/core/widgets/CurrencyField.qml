import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// The "Currency" drop-down of the money sheets. `currency` shows the choice; chosen(code) reports one.
ColumnLayout {
    id: field
    property var currencies: ["SSP", "USD"]
    property string currency: "SSP"
    signal chosen(string code)
    spacing: 4

    Label {
        text: "Currency"
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    PlainComboBox {
        objectName: "currencyChoice"
        Layout.fillWidth: true
        model: field.currencies
        currentIndex: Math.max(0, field.currencies.indexOf(field.currency))
        onActivated: index => field.chosen(field.currencies[index])
    }
}
