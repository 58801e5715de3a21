import QtQuick

// Opens a page's bottom sheets over `host` and says when what the page shows may have changed:
// the sheet closed with true, its request's outcome is unknown (a sheet with `unknownOutcome`), or
// its state changed something on the server before it was closed (`changedOnServer`). The page
// reloads on `reload`; each sheet is destroyed once it has closed.
QtObject {
    id: opener
    required property Item host
    signal reload()

    // `prepare(state)` fills the sheet's state first; when it answers false the sheet is not shown.
    function open(component, prepare, properties) {
        const sheet = component.createObject(opener.host, properties || {})
        if (sheet.unknownOutcome) sheet.unknownOutcome.connect(() => opener.reload())
        if (prepare && prepare(sheet.state) === false) {
            sheet.destroy()
            return
        }
        sheet.finished.connect(result => {
            if (result === true || (sheet.state && sheet.state.changedOnServer === true)) opener.reload()
            sheet.destroy()
        })
        sheet.open()
    }
}
