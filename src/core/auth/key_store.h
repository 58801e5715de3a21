#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>
#include <stdexcept>

// A failure of the machine's protected store itself (locked, denied, missing service).
struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The operating system's protected key-value store. A missing entry reads as nothing and
// removing it is no error.
class KeyStore {
public:
  virtual ~KeyStore() = default;
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString value) = 0;
  virtual QCoro::Task<> remove(QString key) = 0;
};
