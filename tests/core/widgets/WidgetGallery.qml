import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core

// Every shared widget once, for looking at them and for the warning-free load test.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    color: Theme.pageBackground

    property alias asyncView: asyncView
    property alias avatar: avatar
    property alias logoAvatar: logoAvatar
    property alias chip: chip
    property alias body: body
    property alias sheet: sheet
    property alias confirm: confirm
    property alias summary: summary
    property alias errorPanel: errorPanel
    property alias spinnerButton: spinnerButton
    property alias sendingButton: sendingButton
    property alias notesArea: notesArea
    property alias pager: pager
    property alias hero: hero
    property alias quick: quick
    // quickAction values, given by the test as the page states give theirs
    property var quickTiles: []
    property alias dropDown: dropDown
    property alias pinDialog: pinDialog
    property alias pinState: pinState
    property alias datePicker: datePicker
    property alias snackBar: snackBar
    property alias barChart: barChart
    property alias lineChart: lineChart
    property var answers: []
    property var summaryAnswers: []
    property var routes: []
    property var picks: []
    property var sheetResults: []

    SnackBar { id: snackBar }

    ResponsiveBody {
        id: body
        anchors.fill: parent
        WatermarkBackground {
            anchors.fill: parent
            Flickable {
                anchors.fill: parent
                contentHeight: column.implicitHeight
                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        Icon { name: "home" }
                        Icon { name: "visibility_off"; color: Theme.brand }
                        CircleAvatarInitials { id: avatar; name: "acme traders"; radius: 24 }
                        CircleAvatarInitials { id: logoAvatar; name: "Logo"; logo: "acme.png"; radius: 24 }
                        StatusChip { id: chip; status: "sent" }
                        StatusChip { status: "RECEIVED" }
                    }
                    AsyncView {
                        id: asyncView
                        Layout.fillWidth: true
                        Layout.preferredHeight: 160
                        loading: false
                        error: "Connection timed out"
                        value: ({ name: "x" })
                        content: Component { Label { text: asyncView.value.name } }
                    }
                    ErrorPanel { id: errorPanel; Layout.fillWidth: true; text: "<b>not bold</b>" }
                    ButtonSpinner { id: spinnerButton; text: "Sign In"; busy: true; Layout.fillWidth: true }
                    ButtonSpinner { id: sendingButton; text: "Send"; busyText: "Sending…"; iconName: "send"; busy: true; Layout.fillWidth: true }
                    LabeledArea { id: notesArea; label: "Notes"; Layout.fillWidth: true }
                    OutlinedButton { text: "Retry" }
                    RowLayout {
                        Layout.fillWidth: true
                        StatItem { Layout.fillWidth: true; icon: "account_tree"; value: "12"; label: "Branches" }
                        StatDivider {}
                        StatItem { Layout.fillWidth: true; icon: "people"; value: "<b>3</b>"; label: "Users" }
                    }
                    MetaRow { Layout.fillWidth: true; icon: "mail"; text: "owner@example.com" }
                    SearchBox { Layout.fillWidth: true; placeholderText: "Search by name…" }
                    RowLayout {
                        VerifiedBadge { size: 20 }
                        SegmentedControl {
                            id: segments
                            options: ["Day", "Week", "Month"]
                            currentIndex: 1
                            onActivated: index => currentIndex = index
                        }
                        DatePickerField { id: dateField; text: "From"; onPicked: day => text = day.toDateString() }
                        PagerRow { id: pager; page: 2; pages: 3.0 }
                        PagerRow { page: 1; pages: 1 }
                    }
                    HeroBalanceCard {
                        id: hero
                        Layout.fillWidth: true
                        label: "MY BALANCES"
                        subtitle: "Updated just now"
                        hideable: true
                        gradient: [Theme.brand, "#003A8C"]
                        avatar: Component { CircleAvatarInitials { name: "Zed"; radius: 16; foreground: "white" } }
                        footer: Component { Label { text: "footer"; color: "white" } }
                        actions: [
                            HeroCardAction { icon: "send"; label: "Send" },
                            HeroCardAction { icon: "qr_code"; label: "My Pay ID" },
                            HeroCardAction { icon: "account_balance_wallet"; label: "Withdraw" }
                        ]
                    }
                    HeroBalanceCard { Layout.fillWidth: true; label: "TODAY'S VOLUME"; amount: "SSP 1,200"; gradient: ["#22C55E"] }
                    QuickActionsGrid {
                        id: quick
                        Layout.fillWidth: true
                        items: window.quickTiles
                        onOpenRoute: route => window.routes.push(route)
                    }
                    QuickActionsGrid { items: [] }
                    SearchableDropDown {
                        id: dropDown
                        Layout.fillWidth: true
                        label: "Supply To *"
                        placeholderText: "Select or search branches…"
                        entries: [{ value: "b1", label: "Juba Central" }, { value: "b2", label: "Wau Market" }]
                        onPicked: v => { window.picks.push(v); value = v }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 120
                        color: "#222"
                        ScanActionButton { anchors.centerIn: parent; icon: "flash_on"; label: "Flash" }
                    }
                    ListView {
                        id: refreshList
                        Layout.fillWidth: true
                        Layout.preferredHeight: 120
                        model: 3
                        delegate: Label { text: "row " + index }
                        PullToRefresh { target: refreshList; refreshing: false }
                    }
                }
            }
        }
    }

    BarChart { id: barChart; width: 120; height: 40 }
    LineChart { id: lineChart; width: 120; height: 40 }

    PinConfirmDialogState { id: pinState }
    PinConfirmDialog { id: pinDialog; pinState: pinState }
    DatePickerDialog { id: datePicker; objectName: "datePicker" }

    BottomSheet {
        id: sheet
        title: "Add Branch"
        onFinished: result => window.sheetResults.push(result)
        TextField { Layout.fillWidth: true; placeholderText: "Branch Name *" }
        ButtonSpinner { objectName: "sheetSave"; Layout.fillWidth: true; text: "Save"; onClicked: sheet.finish(true) }
    }

    ConfirmDialog {
        id: confirm
        objectName: "confirm"
        title: "Delete \"Juba\"?"
        text: "Only branches with no agents and no transactions can be deleted."
        actionText: "Delete"
        destructive: true
        onAnswered: yes => window.answers.push(yes)
    }

    ConfirmDialog {
        id: summary
        objectName: "summary"
        title: "Confirm Transfer"
        actionText: "Send"
        enterPressesAction: true
        onAnswered: yes => window.summaryAnswers.push(yes)
        Label {
            objectName: "summaryLine"
            width: parent.width
            text: "Send SSP 100 to Munuki Pharmacy"
            textFormat: Text.PlainText
            color: Theme.text
        }
    }
}
