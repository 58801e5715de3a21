import QtQuick
import QtQuick.Controls
import Kelda.Core

// The blue verified seal, with the tooltip "Verified".
Icon {
    id: badge
    name: "verified"
    size: 18
    color: Theme.verifiedBlue

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: "Verified"
}
