pragma Singleton
import QtQuick
import Kelda.Core

// Every colour of the light and the dark look; views take their colours from here only.
QtObject {
    id: theme
    readonly property bool dark: AppTheme.dark
    readonly property int animationMs: 200
    readonly property string iconFamily: AppTheme.iconFamily

    // fixed, the same in both looks
    readonly property color brand: "#0058D0"
    readonly property color brandText: "#FFFFFF"
    readonly property color amber: "#F59E0B"
    readonly property color green: "#22C55E"
    readonly property color red: "#EF4444"
    readonly property color grey: "#9E9E9E"
    readonly property color verifiedBlue: "#1D9BF0"
    readonly property color bannerGreen: "#15803D"

    property color primary: dark ? "#B0C6FF" : "#0058D0"
    property color primaryText: dark ? "#002D6F" : "#FFFFFF"
    property color pageBackground: dark ? "#0F172A" : "#F8FAFC"
    property color card: dark ? "#1E293B" : "#FFFFFF"
    property color cardBorder: dark ? "#334155" : "#E2E8F0"
    property color topBar: "#0058D0"
    property color topBarText: "#FFFFFF"
    property color tabIndicator: "#FFFFFF"
    property color tabSelected: "#FFFFFF"
    property color tabUnselected: Qt.rgba(1, 1, 1, 0.7)
    property color text: dark ? "#F1F5F9" : "#0F172A"
    // reads (4.5:1) on the tinted boxes too: a tone's tints of up to 15 %, and field fills
    property color textSecondary: dark ? "#9FADC0" : "#556376"
    // secondary text that still reads (4.5:1) on the highest container and on field fills
    property color textSubtle: dark ? "#CBD5E1" : "#475569"
    // a field's placeholder hint: plainly quieter than what is typed (typed text stands out 1.8
    // times as strongly or more), so it never reads as typed, and still read (4.5:1) on the field
    property color placeholder: dark ? "#A3B1C4" : textSubtle
    property color divider: dark ? "#334155" : "#E2E8F0"
    property color outlineVariant: dark ? "#475569" : "#CBD5E1"
    property color fieldFill: dark ? "#1E293B" : "#F1F5F9"
    // the highest of the surface containers: others' chat bubbles
    property color surfaceContainerHighest: dark ? "#334155" : "#E2E8F0"
    property color fieldBorder: dark ? "#475569" : "#94A3B8"
    property color error: dark ? "#F87171" : "#B91C1C"
    property color errorPanel: dark ? "#3B1A1A" : "#FEF2F2"
    property color errorPanelBorder: dark ? "#7F1D1D" : "#FCA5A5"
    property color success: dark ? "#4ADE80" : "#15803D"
    property color warning: dark ? "#FBBF24" : "#B45309"
    property color indigo: dark ? "#818CF8" : "#4F46E5"
    property color snackBar: dark ? "#E2E8F0" : "#1E293B"
    property color snackBarText: dark ? "#0F172A" : "#F8FAFC"
    property color scrim: Qt.rgba(0, 0, 0, 0.5)
    // a large negative figure on a red tile (3:1 on solid(red))
    readonly property color negativeOnTile: "#FECACA"

    Behavior on primary { ColorAnimation { duration: theme.animationMs } }
    Behavior on primaryText { ColorAnimation { duration: theme.animationMs } }
    Behavior on pageBackground { ColorAnimation { duration: theme.animationMs } }
    Behavior on card { ColorAnimation { duration: theme.animationMs } }
    Behavior on cardBorder { ColorAnimation { duration: theme.animationMs } }
    Behavior on text { ColorAnimation { duration: theme.animationMs } }
    Behavior on textSecondary { ColorAnimation { duration: theme.animationMs } }
    Behavior on textSubtle { ColorAnimation { duration: theme.animationMs } }
    Behavior on divider { ColorAnimation { duration: theme.animationMs } }
    Behavior on outlineVariant { ColorAnimation { duration: theme.animationMs } }
    Behavior on fieldFill { ColorAnimation { duration: theme.animationMs } }
    Behavior on surfaceContainerHighest { ColorAnimation { duration: theme.animationMs } }
    Behavior on fieldBorder { ColorAnimation { duration: theme.animationMs } }
    Behavior on error { ColorAnimation { duration: theme.animationMs } }
    Behavior on errorPanel { ColorAnimation { duration: theme.animationMs } }
    Behavior on errorPanelBorder { ColorAnimation { duration: theme.animationMs } }
    Behavior on success { ColorAnimation { duration: theme.animationMs } }
    Behavior on warning { ColorAnimation { duration: theme.animationMs } }
    Behavior on indigo { ColorAnimation { duration: theme.animationMs } }
    Behavior on snackBar { ColorAnimation { duration: theme.animationMs } }
    Behavior on snackBarText { ColorAnimation { duration: theme.animationMs } }

    // The shade of a tone (a status, a figure, a verdict) that text is drawn in: the tone itself
    // where it reads (4.5:1), else the nearest shade of it that reads on the page, a card and the
    // tone's own tints of up to 25 % over them. Tints, borders, dots and icons keep the tone.
    function ink(tone: color): color {
        return AppTheme.readable(tone, [theme.pageBackground, theme.card], 0.25, theme.dark)
    }
    // The shade of a tone that a filled button's white text reads on.
    function solid(tone: color): color {
        return AppTheme.readable(tone, [brandText], 0, false)
    }
    // The shade of a tone that text reads in on one surface of its own (the brand blue of the
    // lock screen): lighter on a dark surface, darker on a light one.
    function inkOn(tone: color, surface: color): color {
        return AppTheme.readable(tone, [surface], 0, surface.hslLightness < 0.5)
    }

    // A lighter text on a coloured surface: `ink` at `a`, or as much more opaque as it takes to read.
    function dimmed(ink: color, a: real, surface: color): color {
        return AppTheme.dimmed(ink, a, surface)
    }

    // a colour at an opacity, for tints
    function alpha(c, a) {
        const k = Qt.darker(c, 1.0)
        return Qt.rgba(k.r, k.g, k.b, a)
    }
}
