#pragma once

#include "core/di/provider_container.h"
#include "core/platform/clipboard.h"

#include <QString>

#include <memory>

// Keeps what was copied instead of putting it on the desktop's clipboard.
class FakeClipboard : public Clipboard {
public:
  QString text;
  int copies = 0;
  bool secret = false;  // the last copy was marked secret

  void setText(const QString &t) override {
    text = t;
    secret = false;
    ++copies;
  }
  void setSecretText(const QString &t) override {
    setText(t);
    secret = true;
  }
  QString heldText() const override { return text; }
  void clear() override { text.clear(); }

  // Puts a fake in the container (before its first read of the clipboard) and returns it.
  static FakeClipboard &installIn(ProviderContainer &c) {
    auto fake = std::make_unique<FakeClipboard>();
    FakeClipboard &out = *fake;
    c.override(clipboardProvider, std::unique_ptr<Clipboard>(std::move(fake)));
    return out;
  }
};
