import QtQuick
import QtQuick.Controls
import Kelda.Core

// The window's keyboard focus made visible: a ring in the theme's primary colour around the
// control that took the focus from the keyboard (Tab, Shift+Tab, a shortcut), a few pixels
// outside it so it reads on a filled button too (on its edge where a clipping view leaves no
// room); text fields show their own. On a surface where the primary colour does not reach 3:1
// (a door's header, the lock screen, a hero card) the ring is white or near-black, whichever
// reads there. A control may name a smaller `focusFrame` (an inset background) to ring instead.
// One per window; it also lets Return press the focused button, and gives the keyboard back to
// the control that held it before a dialog, sheet or menu took it (Qt hands it to the window
// when they close).
Item {
    id: host
    readonly property Item focused: Window.activeFocusItem
    // the latest focus outside the window's popups
    property Item lastFocused: null
    property bool lastFromKeys: false
    onFocusedChanged: {
        const f = host.focused
        // the window itself holds it: what had it before gets it back, once the closing is done
        if (f === null || f.parent === null || f.parent.parent === null) Qt.callLater(host.giveBack)
        else {
            // what the keyboard reached (a click reaches only what shows)
            if (f.visualFocus === true || f.focusReason === Qt.TabFocusReason || f.focusReason === Qt.BacktabFocusReason)
                host.reveal(f)
            if (!host.inPopup(f)) {
                host.lastFocused = f
                host.lastFromKeys = f.visualFocus === true
            }
        }
    }
    // Scrolls each list or page around `item` just enough to show it whole, as Tab moves on, and
    // above a floating button that lies over the view's foot.
    function reveal(item) {
        const margin = 16
        for (let p = item.parent; p; p = p.parent) {
            // a Flickable: it has a content position and extent
            if (p.contentY === undefined || p.contentHeight === undefined || p.originY === undefined) continue
            const shown = p.height - host.coveredBelow(p)
            if (item.height + 2 * margin > shown) continue
            const top = item.mapToItem(p, 0, 0).y
            const bottom = top + item.height
            let y = p.contentY
            if (top < margin) y += top - margin
            else if (bottom > shown - margin) y += bottom - shown + margin
            else continue
            const low = p.originY - p.topMargin
            const high = Math.max(low, p.originY + p.contentHeight + p.bottomMargin - p.height)
            p.contentY = Math.max(low, Math.min(high, y))
        }
    }
    // The height at the foot of `view` that a floating button covers (an item around it that says
    // it floats over views).
    function coveredBelow(view) {
        for (let a = view.parent; a; a = a.parent) {
            const items = a.children
            for (let i = 0; i < items.length; ++i) {
                const cover = items[i]
                if (cover.floatsOverViews !== true || !cover.visible || cover.height <= 0) continue // qmllint disable type
                const at = cover.mapToItem(view, 0, 0)
                if (at.x < view.width && at.x + cover.width > 0 && at.y > 0 && at.y < view.height) return view.height - at.y
            }
        }
        return 0
    }
    function inPopup(item) {
        for (let p = item; p; p = p.parent)
            if (p === Overlay.overlay) return true
        return false
    }
    function giveBack() {
        const f = host.focused
        const lost = f === null || f.parent === null || f.parent.parent === null
        // not while a dialog or sheet still fades out: a second quick Return would press the
        // button that opened it and open it again
        if (lost && keys.popupShown()) {
            later.start()
            return
        }
        const back = host.lastFocused
        if (lost && back && back.visible && back.enabled && back.Window.window === host.Window.window)
            back.forceActiveFocus(host.lastFromKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    // the focused control, while its focus came from the keyboard
    readonly property Item target: {
        const f = Window.activeFocusItem
        return f && f.visualFocus === true ? f : null
    }
    readonly property Item frame: target && target.focusFrame instanceof Item ? target.focusFrame : target // qmllint disable type
    // whether the ring has room outside the frame, measured once the views have scrolled it in
    property bool roomy: true
    onFrameChanged: Qt.callLater(host.measureRoom)
    function measureRoom() {
        const f = host.frame
        host.roomy = !f || host.roomOutside(f, 3)
    }
    function roomOutside(item, by) {
        for (let p = item.parent; p; p = p.parent) {
            if (!p.clip) continue
            const at = item.mapToItem(p, -by, -by)
            if (at.x < 0 || at.y < 0 || at.x + item.width + 2 * by > p.width || at.y + item.height + 2 * by > p.height) return false
        }
        return true
    }

    // The colours around `item`: its nearest filled surface (a hero card gives its gradient's).
    function surfaceAround(item) {
        for (let p = item ? item.parent : null; p; p = p.parent) {
            if (!p.visible) continue
            if (p instanceof Rectangle) {
                if (p.color.a >= 0.5) return [p.color]
                continue
            }
            const stops = p.gradient // qmllint disable type
            if (Array.isArray(stops) && stops.length > 0) return stops.map(c => Qt.color(c))
        }
        return [host.Window.window ? host.Window.window.color : Theme.pageBackground]
    }
    function luminance(c) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }
    // the lowest contrast of `colour` against any of `surface`
    function leastContrast(colour, surface) {
        const l = luminance(colour)
        return Math.min(...surface.map(s => {
            const m = luminance(s)
            return (Math.max(l, m) + 0.05) / (Math.min(l, m) + 0.05)
        }))
    }
    function ringColour(item) {
        const surface = host.surfaceAround(item)
        if (host.leastContrast(Theme.primary, surface) >= 3) return Theme.primary
        const light = Qt.color("#FFFFFF"), dark = Qt.color("#0F172A")
        return host.leastContrast(light, surface) >= host.leastContrast(dark, surface) ? light : dark
    }

    ButtonKeys {
        id: keys
        window: host.Window.window
    }
    Timer {
        id: later
        interval: 20
        onTriggered: host.giveBack()
    }

    Rectangle {
        id: ring
        objectName: "focusRing"
        // a child of what it rings, so it moves, scrolls and hides with it
        parent: host.frame
        // a few pixels outside the control, or on its edge where a view that clips it would cut them
        readonly property real outset: (host.frame && host.frame !== host.target) || !host.roomy ? 0 : 3
        visible: parent !== null
        x: -outset
        y: -outset
        width: parent ? parent.width + 2 * outset : 0
        height: parent ? parent.height + 2 * outset : 0
        z: 1000
        color: "transparent"
        radius: parent && parent.radius !== undefined ? parent.radius + outset // qmllint disable type
                : (parent && parent.background && parent.background.radius !== undefined ? parent.background.radius + outset : 4)
        border.width: 2
        border.color: host.frame ? host.ringColour(host.frame) : Theme.primary
    }
}
