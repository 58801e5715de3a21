#pragma once

#include <QString>

#include <exception>
#include <string>

// What the user reads of an answer that came but could not be read: never shown as an empty page,
// nor as a connection that failed.
inline constexpr const char *unreadableAnswerText = "The server's answer could not be read. Try again in a moment.";

// A reply that does not have the shape we rely on. Names the key, never dumps the body.
// Deliberately not an ApiException: screens do not catch it.
struct DataError : std::exception {
  explicit DataError(QString msg) : message(std::move(msg)), m_what("DataError: " + message.toStdString()) {}
  const char *what() const noexcept override { return m_what.c_str(); }

  QString message;

private:
  std::string m_what;
};
