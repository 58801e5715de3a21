import QtQuick
import Kelda.Core

// The thin upright rule between the figures of a statistics strip.
Rectangle {
    implicitWidth: 1
    implicitHeight: 28
    color: Theme.alpha(Theme.outlineVariant, 0.5)
}
