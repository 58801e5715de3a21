#pragma once

#include <QString>

// A part of a file name made from outside text (a name the server sends): path separators,
// characters file systems refuse, control characters and ".." are taken out, so the name can
// never point outside the folder it is saved in. Everything else stays as it was.
QString fileNamePart(const QString &text);
