import QtQuick
import QtQuick.Layouts
import Kelda

// The desktop frame of every signed-in page: the side bar on the left, the top bar above the page.
// F6 and Shift+F6 move the keyboard between the side bar, the top bar and the page; Ctrl+N opens
// New Transfer for the roles that make transfers. A dialog or sheet that is open holds them back.
Item {
    id: mainShell
    default property alias page: pageArea.data

    // The region holding the keyboard: 0 the side bar, 1 the top bar, 2 the page (also when none does).
    function regionOf(item) {
        for (let p = item; p; p = p.parent) {
            if (p === sidebar) return 0
            if (p === topBar) return 1
        }
        return 2
    }
    function focusRegion(region) {
        if (region === 0) sidebar.takeFocus()
        else if (region === 1) topBar.takeFocus()
        else {
            const first = mainShell.neutralStop()
            if (first) first.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    function inPage(item) {
        for (let p = item; p; p = p.parent)
            if (p === pageArea) return true
        return false
    }
    // The page's first Tab stop that acts on no row: a field (its search among them) or a control
    // outside the page's lists, such as its main "new" button. A row's own button ("Reject",
    // "Cancel") is one Return away from moving or refusing money, so the keyboard never lands there.
    function neutralStop() {
        let first = null
        for (let item = pageArea.nextItemInFocusChain(true); item && inPage(item) && item !== first;
             item = item.nextItemInFocusChain(true)) {
            if (!first) first = item
            if (item instanceof TextInput || item instanceof TextEdit || !mainShell.inList(item)) return item
        }
        // only rows' buttons: Tab walks on from the page itself
        if (first) pageArea.forceActiveFocus(Qt.TabFocusReason)
        return null
    }
    function inList(item) {
        for (let p = item.parent; p && p !== pageArea; p = p.parent)
            if (p instanceof ListView || p instanceof GridView) return true
        return false
    }
    function cycleFocus(by) {
        focusRegion((regionOf(mainShell.Window.activeFocusItem) + by + 3) % 3)
    }
    Shortcut {
        sequence: "F6"
        onActivated: mainShell.cycleFocus(1)
    }
    Shortcut {
        sequence: "Shift+F6"
        onActivated: mainShell.cycleFocus(-1)
    }
    Shortcut {
        sequence: "Ctrl+N"
        onActivated: shellState.openNewTransfer()
    }

    ShellState {
        id: shellState
        objectName: "shellState"
        unreadCount: App.unreadChatCount
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        DesktopSidebar {
            id: sidebar
            Layout.preferredWidth: 256
            Layout.fillHeight: true
            shell: shellState
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            DesktopTopBar {
                id: topBar
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                shell: shellState
            }
            Item {
                id: pageArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }
        }
    }
}
