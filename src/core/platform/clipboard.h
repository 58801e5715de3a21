#pragma once

#include "provider_container.h"

#include <QString>

// The system clipboard, behind a seam so that tests without a display can see what was copied.
class Clipboard {
public:
  virtual ~Clipboard() = default;
  virtual void setText(const QString &text) = 0;
};

class SystemClipboard : public Clipboard {
public:
  void setText(const QString &text) override;
};

extern const Provider<Clipboard> clipboardProvider;

// Puts `text` on the clipboard and says so in the snack bar.
void copyToClipboard(ProviderContainer &c, const QString &text, const QString &said = QStringLiteral("Copied to clipboard"));
