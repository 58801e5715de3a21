#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <chrono>

class QMimeData;

// The system clipboard, behind a seam so that tests without a display can see what was copied.
class Clipboard : public QObject {
public:
  virtual void setText(const QString &text) = 0;
  // A code that opens something (a backup code, a withdrawal code): marked so that clipboard
  // history and sync leave it out where the system reads such a mark.
  virtual void setSecretText(const QString &text) = 0;
  virtual QString heldText() const = 0;
  virtual void clear() = 0;

  // The code copySecretToClipboard put on the clipboard last, so that it can be taken off early.
  void holdSecret(const QString &text) { m_secret = text; }
  // Takes that code off (at a sign-out), unless something else has been copied since.
  void dropSecret();

private:
  QString m_secret;
};

class SystemClipboard : public Clipboard {
public:
  void setText(const QString &text) override;
  void setSecretText(const QString &text) override;
  QString heldText() const override;
  void clear() override;
};

// The system's mark of a secret on the clipboard (secret_clipboard_win.cpp, secret_clipboard_posix.cpp).
void markSecret(QMimeData &data);

extern const Provider<Clipboard> clipboardProvider;

// Puts `text` on the clipboard and says so in the snack bar.
void copyToClipboard(ProviderContainer &c, const QString &text, const QString &said = QStringLiteral("Copied to clipboard"));
// The same for a code: marked secret, and taken off again after `held` unless something else has
// been copied since.
void copySecretToClipboard(ProviderContainer &c, const QString &text, const QString &said = QStringLiteral("Copied to clipboard"),
                           std::chrono::milliseconds held = std::chrono::seconds(60));
