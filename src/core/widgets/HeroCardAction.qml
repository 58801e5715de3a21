import QtQml

// One button along the bottom of a HeroBalanceCard.
QtObject {
    property string icon: ""
    property string label: ""
    signal triggered()
}
