#pragma once

#include <QString>

#include <exception>
#include <string>

// A reply that does not have the shape we rely on. Names the key, never dumps the body.
// Deliberately not an ApiException: screens do not catch it.
struct DataError : std::exception {
  explicit DataError(QString msg) : message(std::move(msg)), m_what("DataError: " + message.toStdString()) {}
  const char *what() const noexcept override { return m_what.c_str(); }

  QString message;

private:
  std::string m_what;
};
