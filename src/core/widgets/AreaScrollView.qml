import QtQuick
import QtQuick.Controls

// The scrolling frame of a text area inside a page: while the text fits, the wheel over it scrolls
// the page around it (a scroll view takes every wheel turn it is given, even with nothing to move).
ScrollView {
    wheelEnabled: contentHeight > availableHeight + 1
}
