import QtQuick

// Opens a page's bottom sheets over `host` and says when what the page shows may have changed:
// the sheet closed with true, or its state changed something on the server before it was closed
// (`changedOnServer`). The page reloads on `reload`. A sheet whose request's outcome is unknown
// (a sheet with `unknownOutcome`) raises `unknownOutcome`, on which the page reloads through its
// `ResultRefresh`, keeping what it shows. Each sheet is destroyed once it has closed.
QtObject {
    id: opener
    required property Item host
    signal reload()
    signal unknownOutcome()

    // `prepare(state)` fills the sheet's state first; when it answers false the sheet is not shown.
    function open(component, prepare, properties) {
        const sheet = component.createObject(opener.host, properties || {})
        if (sheet.unknownOutcome) sheet.unknownOutcome.connect(() => opener.unknownOutcome())
        else if (sheet.state && sheet.state.unknownOutcome) sheet.state.unknownOutcome.connect(() => opener.unknownOutcome())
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
