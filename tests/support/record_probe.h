#pragma once

#include "core/api/data_error.h"
#include "core/api/json.h"

#include <QMetaType>
#include <QString>

#include <functional>

// Reads a reply as one kind of record and says what came of it as text, so a table of replies can
// compare each row with one expected string.
using RecordProbe = std::function<QString(const Json &)>;
Q_DECLARE_METATYPE(RecordProbe)

// What `probe` makes of the JSON text `reply`; "error" when the reader refuses it.
inline QString probeReply(const RecordProbe &probe, const QString &reply) {
  try {
    return probe(Json::parse(reply.toStdString()));
  } catch (const DataError &) {
    return QStringLiteral("error");
  }
}
