#pragma once

#include <QString>

#include <exception>
#include <string>

// The one failure a screen shows: its message is the text for the user.
struct ApiException : std::exception {
  explicit ApiException(QString msg) : message(std::move(msg)), m_what(message.toStdString()) {}
  const char *what() const noexcept override { return m_what.c_str(); }

  QString message;
  // Whether the request was carried out is unknown: it went out and then the connection broke or
  // timed out, or the answer was a server error (5xx) or a redirect. A refusal (4xx), or a
  // connection that never opened, is known not to have been.
  bool unknownOutcome = false;

private:
  std::string m_what;
};
