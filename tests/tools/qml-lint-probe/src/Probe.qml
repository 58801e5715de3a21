import QtQuick

// What qml-lint must keep and drop of qmllint's "Unqualified access": each line marked "kept" is
// a read QML cannot resolve (a ReferenceError when it runs); every other read here resolves.
Item {
    id: page
    property real seen: inner.width // kept: the delegate's id, read outside the delegate
    ListView {
        id: list
        model: 3
        delegate: Item {
            id: inner
            width: page.width + list.width
            Component {
                id: nested
                Item { width: inner.width + page.width }
            }
        }
    }
    Component {
        id: outer
        Item { id: made; width: page.width }
    }
    Loader { sourceComponent: outer; width: made.width } // kept: an id inside a Component, read outside it
    Column {
        property real first: entry.width // kept: a default-property delegate's id, read outside it
        Repeater {
            model: 2
            Item {
                id: entry
                width: page.width + entry.height + list.width
            }
        }
        Repeater { model: 1; Item { id: single; width: single.height } }
        property real second: single.width // kept: the one-line form
    }
}
