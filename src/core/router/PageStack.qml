import QtQuick
import Kelda.Core

// Shows a list of router entries ({key, component, props} or a shell frame {key, shell, pages})
// as a stack. An entry keeps its page while its key stays, so a location keeps its page state;
// a new page fades and slides in over 220 ms, a removed one out over 300 ms. Pages below the
// top are kept (hidden once covered). A page declares a property for every prop it is given.
Item {
    id: stack
    property var entries: []
    property int enterMs: 220
    property int leaveMs: 300
    // key -> PageFrame
    property var live: ({})
    property Item topFrame: null

    onEntriesChanged: sync()
    Component.onCompleted: sync()

    Component { id: frameComponent; PageFrame {} }

    function sync() {
        const next = {}
        const list = entries || []
        for (let i = 0; i < list.length; ++i) next[list[i].key] = i
        for (const key in live) {
            if (next[key] === undefined) {
                live[key].leave(stack.leaveMs)
                delete live[key]
            }
        }
        let topOne = null
        for (let i = 0; i < list.length; ++i) {
            const entry = list[i]
            let frame = live[entry.key]
            if (!frame) {
                frame = frameComponent.createObject(stack, { entry: entry, z: i })
                live[entry.key] = frame
                frame.enter(stack.enterMs)
            } else {
                frame.entry = entry
                frame.z = i
            }
            topOne = frame
        }
        for (let i = 0; i < list.length; ++i) {
            const frame = live[list[i].key]
            frame.covered = i < list.length - 1
            frame.coverer = frame.covered ? topOne : null
        }
        topFrame = topOne
    }
}
