#pragma once

#include <nlohmann/json.hpp>

#include <QString>

// Wire bodies and replies keep key order and tell 5 from 5.0.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string &s) { return QString::fromStdString(s); }
inline std::string toStd(const QString &s) { return s.toStdString(); }
