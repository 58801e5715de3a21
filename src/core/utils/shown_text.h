#pragma once

#include <QString>

// A name the server gives (a shop, a recipient, a sender, an organization, a branch), as a picker,
// a summary, a confirmation or a result shows it: on one line, with nothing hidden in it and
// nothing that moves the text around it.
// - Line breaks, tabs, other control characters, bidi controls, zero-width and other invisible
//   format characters become a blank, and every run of blanks one blank; the ends are trimmed. A
//   blank, not a mark: a name sent on two lines still reads as that name, and what was hidden
//   shows as a gap, so "Shop" and "Sh<zero-width>op" no longer look alike.
// - Letters and symbols that draw nothing (Hangul fillers, the Braille blank) count as hidden, and a
//   variation selector is kept only after a symbol or a keycap's digit (elsewhere it is hidden).
// - More than two combining marks on one letter are dropped, so a name cannot draw over the
//   lines above and below it.
// - A name of hidden characters only shows as U+FFFD: an empty name would hide that one was sent.
// - Past `maxChars` characters it is cut and ends in "…".
// - A name holding right-to-left letters is isolated (U+2068 … U+2069), so it cannot reorder the
//   Pay ID, amount or words beside it; any other name cannot, and stays as it is.
QString shownName(const QString &name, qsizetype maxChars = 80);

// The same name for a printer, which knows no isolation: the one-line clean form without it.
QString plainName(const QString &name, qsizetype maxChars = 80);

// The clean form for paper, whose text has no "…": cut with "...", hidden only as "?".
QString printedName(const QString &name, qsizetype maxChars = 80);

// A server's message (a refusal, an error) wherever it shows: the clean one-line form, cut after
// `maxChars`; empty when nothing of it shows, so the caller says something of its own.
QString shownMessage(const QString &text, qsizetype maxChars = 300);

// A longer server text shown whole (a note, an address, a name on a detail page): cut after
// `maxChars` characters with "…", so a megabyte in one field cannot hold up the page laying it out.
QString boundedText(const QString &text, qsizetype maxChars = 4000);
