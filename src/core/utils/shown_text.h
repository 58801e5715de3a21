#pragma once

#include <QString>

// A name the server gives (a shop, a recipient, a sender, an organization, a branch), as a picker,
// a summary, a confirmation or a result shows it: on one line, with nothing hidden in it and
// nothing that moves the text around it.
// - Line breaks, tabs, other control characters, bidi controls, zero-width and other invisible
//   format characters become a blank, and every run of blanks one blank; the ends are trimmed. A
//   blank, not a mark: a name sent on two lines still reads as that name, and what was hidden
//   shows as a gap, so "Shop" and "Sh<zero-width>op" no longer look alike.
// - More than a few combining marks on one letter are dropped, so a name cannot draw over the
//   lines above and below it.
// - Past `maxChars` characters it is cut and ends in "…".
// - A name holding right-to-left letters is isolated (U+2068 … U+2069), so it cannot reorder the
//   Pay ID, amount or words beside it; any other name cannot, and stays as it is.
QString shownName(const QString &name, qsizetype maxChars = 80);

// The same name for a printer, which knows no isolation: the one-line clean form without it.
QString plainName(const QString &name, qsizetype maxChars = 80);

// A longer server text shown whole (a note, an address, a name on a detail page): cut after
// `maxChars` characters with "…", so a megabyte in one field cannot hold up the page laying it out.
QString boundedText(const QString &text, qsizetype maxChars = 4000);
