import QtQuick

// Shows its content unchanged; it adds nothing of its own on this layout.
Item {
}
