#pragma once

#include <QString>

#include <optional>

// The outcome of one print request: printed, cancelled (no printer chosen; callers show
// nothing) or failed with the text to show.
struct PrintResult {
  bool printed = false;
  bool cancelled = false;
  std::optional<QString> error;

  static PrintResult done() { return {true, false, std::nullopt}; }
  static PrintResult cancel() { return {false, true, std::nullopt}; }
  static PrintResult failed(QString why) { return {false, false, std::move(why)}; }

  bool operator==(const PrintResult &) const = default;
};
