#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// An API path whose every segment is percent-encoded as one segment.
// A value can never add, remove or climb segments: "." , ".." and "" are refused.
class Path {
public:
  Path() = default;
  const QByteArray &encoded() const { return m_encoded; }
  QString toString() const { return QString::fromLatin1(m_encoded); }
  // For the unauthorized hook: the path as it reads, "/auth/login".
  bool contains(const char *text) const { return m_encoded.contains(text); }

  Path &append(const QString &segment);

private:
  QByteArray m_encoded;
};

// Raises ApiException for a segment that would change the path's shape.
template <class... S> Path path(const S &...segments) {
  Path p;
  (p.append(QString(segments)), ...);
  return p;
}

// Query parameters in the order given; keys and values fully percent-encoded ("+" travels as %2B).
class Query {
public:
  Query() = default;
  Query(std::initializer_list<std::pair<QString, QString>> items) : m_items(items) {}
  Query &add(const QString &key, const QString &value) {
    m_items.emplace_back(key, value);
    return *this;
  }
  Query &addIf(bool cond, const QString &key, const QString &value) {
    if (cond) add(key, value);
    return *this;
  }
  Query &addIfNotEmpty(const QString &key, const std::optional<QString> &value) {
    if (value && !value->isEmpty()) add(key, *value);
    return *this;
  }
  bool isEmpty() const { return m_items.empty(); }
  const std::vector<std::pair<QString, QString>> &items() const { return m_items; }
  QByteArray encoded() const;

private:
  std::vector<std::pair<QString, QString>> m_items;
};

// One value percent-encoded for a URL path segment or query (everything but A-Z a-z 0-9 - . _ ~).
QByteArray encodeComponent(const QString &value);
