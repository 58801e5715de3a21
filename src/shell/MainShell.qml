import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shell

// The desktop frame of every signed-in page: the side bar on the left, the top bar above the page.
// F6 and Shift+F6 move the keyboard between the side bar, the top bar and the page; Ctrl+N opens
// New Transfer for the roles that make transfers. A dialog or sheet that is open holds them back.
// Page Up/Down and Home/End that no control takes scroll the page's view.
Item {
    id: mainShell
    default property alias page: pageArea.data

    // the keys no control took, also while none holds the keyboard
    Component.onCompleted: KeyFocus.strayKeys = mainShell
    Keys.onPressed: event => {
        if ((event.modifiers & ~Qt.KeypadModifier) === 0 && mainShell.scrollPage(event.key)) event.accepted = true
    }
    // Scrolls the view around the focus, else the page's main one, by a page or to an end.
    function scrollPage(key) {
        if (key !== Qt.Key_PageUp && key !== Qt.Key_PageDown && key !== Qt.Key_Home && key !== Qt.Key_End) return false
        const view = mainShell.pageView(mainShell.Window.activeFocusItem)
        if (!view) return false
        const low = view.originY - view.topMargin
        const high = Math.max(low, view.originY + view.contentHeight + view.bottomMargin - view.height)
        view.cancelFlick()
        if (key === Qt.Key_Home || key === Qt.Key_End) {
            // a list knows its far end once it has built the rows there: it goes there first
            if (view instanceof ListView) {
                if (key === Qt.Key_Home) view.positionViewAtBeginning()
                else view.positionViewAtEnd()
            }
            const start = view.originY - view.topMargin
            view.contentY = key === Qt.Key_Home ? start
                                                : Math.max(start, view.originY + view.contentHeight + view.bottomMargin - view.height)
        } else {
            // a page less a line, so the line read last stays in sight
            const by = Math.max(view.height / 2, view.height - 48)
            view.contentY = Math.max(low, Math.min(high, view.contentY + (key === Qt.Key_PageDown ? by : -by)))
        }
        return true
    }
    function scrollsUpAndDown(item) {
        return item instanceof Flickable && item.visible && item.height > 0
               && item.contentHeight + item.topMargin + item.bottomMargin > item.height + 1
    }
    function pageView(focus) {
        for (let p = focus; p && p !== pageArea; p = p.parent)
            if (mainShell.scrollsUpAndDown(p) && mainShell.inPage(p)) return p
        // the page on top of the stack (one leaving still shows)
        return mainShell.mainView(mainShell.topPage() ?? pageArea)
    }
    function topPage() {
        for (let i = 0; i < pageArea.children.length; ++i) {
            const top = pageArea.children[i].topFrame // qmllint disable type
            if (top instanceof Item) return top
        }
        return null
    }
    // The widest view that scrolls (a card's own list is narrower than the page's), then the tallest.
    function mainView(item) {
        if (!item.visible) return null
        if (mainShell.scrollsUpAndDown(item)) return item
        let best = null
        // a list property: an index loop
        for (let i = 0; i < item.children.length; ++i) {
            const found = mainShell.mainView(item.children[i])
            if (found && (!best || found.width > best.width || (found.width === best.width && found.height > best.height))) best = found
        }
        return best
    }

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
    function inPage(item) { return mainShell.within(item, pageArea) }
    function within(item, root) {
        for (let p = item; p; p = p.parent)
            if (p === root) return true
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
        // a tab bar lays its tabs out in a list of its own: they are no rows
        for (let p = item.parent; p && p !== pageArea; p = p.parent)
            if ((p instanceof ListView || p instanceof GridView) && !(p.parent instanceof TabBar)) return true
        return false
    }
    // A page with no stop of its own (a list with no rows' buttons, a read-only page) is passed
    // over, so F6 goes on round to the side bar rather than stopping where no ring shows.
    function cycleFocus(by) {
        const from = regionOf(mainShell.Window.activeFocusItem)
        for (let step = 1; step < 3; ++step) {
            const region = (from + by * step + 6) % 3
            if (region !== 2) {
                focusRegion(region)
                return
            }
            const first = mainShell.neutralStop()
            if (first) {
                first.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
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
        onActivated: {
            const before = mainShell.topPage()
            if (shellState.openNewTransfer()) {
                firstField.before = before
                firstField.restart()
            }
        }
    }
    // a page opened by a shortcut starts in its first field, once it is built and loaded (a
    // field that shows only then comes first); a stop the user reached first keeps the keyboard
    Timer {
        id: firstField
        property Item before: null
        property int tries: 0
        interval: 20
        repeat: true
        onRunningChanged: if (running) tries = 0
        onTriggered: {
            const top = mainShell.topPage()
            const focus = mainShell.Window.activeFocusItem
            const reached = focus && top && top !== before && mainShell.within(focus, top)
                            && (focus.visualFocus === true || focus instanceof TextInput || focus instanceof TextEdit) // qmllint disable type
            if (++tries > 150 || reached) stop()
            else if (top && top !== before && !mainShell.loadingIn(top) && KeyFocus.giveFirstField(top)) stop()
        }
    }
    function loadingIn(item) {
        if (!item.visible) return false
        if ((item instanceof BusyIndicator && item.running) || (item instanceof ProgressBar && item.indeterminate)) return true
        for (let i = 0; i < item.children.length; ++i)
            if (mainShell.loadingIn(item.children[i])) return true
        return false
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
