import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// "/fees-earned": commission earned by branch and by business for a day, week or month.
ListPage {
    id: page
    pageTitle: "Commission Earned"
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError

    FeesEarnedScreenState { id: screen }
    Component.onCompleted: screen.open()

    above: DayWeekMonthBar {
        screen: screen
    }

    component ViewToggle: AbstractButton {
        id: toggle
        property string iconName: ""
        property bool selected: false
        implicitHeight: 44
        background: Rectangle {
            radius: 10
            color: toggle.selected ? Theme.primary : Theme.card
            border.width: 1
            border.color: toggle.selected ? Theme.primary : Theme.cardBorder
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: toggle.iconName
                    size: 20
                    color: toggle.selected ? Theme.primaryText : Theme.text
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: toggle.text
                    textFormat: Text.PlainText
                    font.weight: Font.DemiBold
                    color: toggle.selected ? Theme.primaryText : Theme.text
                }
            }
        }
    }

    RefreshList {
        objectName: "feesList"
        model: screen.rows
        query: [screen.view, screen.period, screen.dateText].join(" ")
        onRefresh: screen.load()
        header: Item {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: toggles.implicitHeight + 12
            RowLayout {
                id: toggles
                width: parent.width
                spacing: 12
                ViewToggle {
                    objectName: "byBranch"
                    Layout.fillWidth: true
                    text: "By Branch"
                    iconName: "account_tree"
                    selected: screen.view === "branches"
                    onClicked: screen.setView("branches")
                }
                ViewToggle {
                    objectName: "byBusiness"
                    Layout.fillWidth: true
                    text: "By Business"
                    iconName: "storefront"
                    selected: screen.view === "companies"
                    onClicked: screen.setView("companies")
                }
            }
        }
        delegate: Loader {
            id: rowLoader
            required property string kind
            required property string text
            required property feesTotal total
            required property feesEntry entry
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            sourceComponent: kind === "total" ? totalRow : (kind === "row" ? feesRow : emptyText)

            Component {
                id: emptyText
                Label {
                    objectName: "feesEmpty"
                    text: rowLoader.text
                    textFormat: Text.PlainText
                    color: Theme.ink(Theme.grey)
                    horizontalAlignment: Text.AlignHCenter
                    topPadding: 24
                    bottomPadding: 24
                }
            }
            Component {
                id: totalRow
                ListCard {
                    Label {
                        text: rowLoader.total.currency
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.primary
                    }
                    Label {
                        text: "Total Commission Earned"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    Label {
                        objectName: "feesTotal"
                        text: rowLoader.total.amount
                        textFormat: Text.PlainText
                        font.pixelSize: 28
                        font.bold: true
                        color: Theme.text
                    }
                }
            }
            Component {
                id: feesRow
                ListCard {
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Label {
                            objectName: "feesRowName"
                            Layout.fillWidth: true
                            text: Format.shownName(rowLoader.entry.name)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }
                        ColumnLayout {
                            spacing: 2
                            Repeater {
                                model: rowLoader.entry.lines
                                Label {
                                    required property string modelData
                                    Layout.alignment: Qt.AlignRight
                                    text: modelData
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    color: Theme.indigo
                                }
                            }
                            Label {
                                Layout.alignment: Qt.AlignRight
                                visible: rowLoader.entry.empty
                                text: "—"
                                color: Theme.ink(Theme.grey)
                            }
                        }
                    }
                }
            }
        }
    }
}
