import QtQuick
import Kelda.Core

// One page of a PageStack: opaque, fading and sliding with the ease-out curve. A page whose file
// fails to load or build shows the error view in its place.
Rectangle {
    id: frame
    property var entry: ({})
    property bool covered: false
    property bool leaving: false
    // the transition's curved value: 0 out of sight, 1 in place
    property real shown: 0
    property Item page: null
    // why the page could not be shown; empty while it shows
    property string failure: ""

    anchors.fill: parent
    color: Theme.pageBackground
    opacity: shown
    // the page on top, while this one is covered
    property Item coverer: null
    // hidden once the page on top is fully in place; kept alive for when it comes back
    visible: !(covered && coverer !== null && coverer.shown >= 1) // qmllint disable type
    enabled: !covered && !leaving
    transform: Translate { y: (1 - frame.shown) * 0.02 * frame.height }

    function enter(ms) {
        enterAnimation.duration = ms
        enterAnimation.start()
    }
    function leave(ms) {
        leaving = true
        covered = false
        coverer = null
        enterAnimation.stop()
        leaveAnimation.duration = ms
        leaveAnimation.start()
    }

    NumberAnimation {
        id: enterAnimation
        target: frame; property: "shown"; to: 1
        easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    // the same curve run backwards
    NumberAnimation {
        id: leaveAnimation
        target: frame; property: "shown"; to: 0
        easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
        onFinished: frame.destroy()
    }
    Component.onCompleted: build()
    // the shell frame's pages change while the frame stays
    onEntryChanged: if (page && entry.shell) page.pages = entry.pages || []

    function build() {
        // the shell frame holds a page stack of its own, so it is named by file: a static
        // reference would make the types depend on one another in a circle
        const c = Qt.createComponent(entry.shell ? App.router.shellFrame : entry.component)
        if (c.status !== Component.Ready) {
            showError(c.errorString())
            return
        }
        const made = entry.shell
            ? c.createObject(frame, { pages: entry.pages || [] })
            : c.createObject(frame, entry.props || {})
        if (!made) {
            showError(c.errorString() || ("Could not build " + entry.component))
            return
        }
        made.anchors.fill = frame
        page = made
    }

    function showError(details) {
        failure = details
        page = errorComponent.createObject(frame, { details: details })
        page.anchors.fill = frame
    }

    Component { id: errorComponent; ErrorView {} }
}
