import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core
import Kelda.App

ApplicationWindow {
    id: window
    title: "Zarvo"
    visible: true
    // opens at 1280 by 800 with a 960 by 600 least, each cut to what the screen has free
    WindowFit {
        window: window
        preferred: Qt.size(1280, 800)
        minimum: Qt.size(960, 600)
    }
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.brand
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground
    color: Theme.pageBackground
    // texts as written: Material would put buttons, tabs and tool bars in capitals; every control
    // and popup of the window takes the font from here
    font.capitalization: Font.MixedCase

    // the page area: every page, public or signed-in, with its dialogs and sheets
    IdleLogoutGate {
        anchors.fill: parent
        RouterView {
            anchors.fill: parent
        }
    }

    TopBanner {}
    SnackBar {}
    FocusRing {}
}
