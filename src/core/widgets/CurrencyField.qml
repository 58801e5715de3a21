import QtQuick
import Kelda.Core

// The "Currency" drop-down beside an amount, over the one list of currencies unless given
// `currencies`. `currency` shows the choice; chosen(code) reports one.
ChoiceField {
    id: field
    property var currencies: ViewRules.currencies
    property string currency: "SSP"
    label: "Currency"
    choices: field.currencies
    chosenId: field.currency
    choiceName: "currencyChoice"
    firstWhenNone: true
}
