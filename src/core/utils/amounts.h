#pragma once

#include <QString>

#include <optional>

// A typed amount or rate: trimmed, then a plain decimal number ("12.5", "-5", "1e3").
// Thousands separators, hex, "nan", "inf" and empty text give nothing; so does overflow, and so
// does a number the double cannot hold as written (more digits than it keeps: 20 of them, or
// 9007199254740993), which would otherwise be shown and sent as another.
std::optional<double> parseDecimal(const QString &text);

// What a page says of an amount that parseDecimal refuses for its size (more whole digits than the
// double keeps, or beyond its range): "The amount is too large". Nothing for any other text, a
// negative one included: every page refuses it with its own message.
std::optional<QString> tooLargeAmount(const QString &text);

// A commission rate as the screens write it: the shortest form with at least one decimal
// (5 gives "5.0", 2.5 gives "2.5").
QString formatRate(double rate);

// An amount rounded to a whole number, halves away from zero, no grouping (1500.5 gives "1501",
// -1500.5 gives "-1501").
QString formatWhole(double amount);

// The same with halves upward, towards plus infinity (1500.5 gives "1501", -1500.5 gives "-1500"):
// the rule of withdrawal holds.
QString formatWholeHalvesUp(double amount);
