#pragma once

#include <QString>

// A part of a file name made from outside text (a name the server sends): path separators,
// characters file systems refuse, control characters and ".." are taken out, so the name can
// never point outside the folder it is saved in. Everything else stays as it was.
QString fileNamePart(const QString &text);

// A file name a save dialog proposes: its parts as above, with no bidi or invisible character (an
// override would show "fdp.exe" for "exe.pdf"), on one line, and short enough for every file
// system: at most 255 bytes in UTF-8 and 255 UTF-16 units, its extension kept.
QString proposedFileName(const QString &name);
