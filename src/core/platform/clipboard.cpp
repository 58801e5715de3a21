/*
 * Copies text to the system clipboard with a message, and takes secret text off again.
 * copySecretToClipboard marks the text, remembers it through holdSecret and starts a timer, while
 * dropSecret can remove it sooner. Both removals clear the clipboard only while it still holds
 * that text.
 */
#include "core/platform/clipboard.h"

#include "core/screen/snack_bar_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <utility>

void SystemClipboard::setText(const QString &text) {
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void SystemClipboard::setSecretText(const QString &text) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  auto *data = new QMimeData;
  data->setText(text);
  markSecret(*data);
  // The clipboard takes ownership of data, so it is not deleted here.
  clipboard->setMimeData(data);
}

void Clipboard::dropSecret() {
  // Emptied on the first call, so a second does nothing. Without the isEmpty check, a clipboard
  // holding only an image would match the empty secret and be cleared.
  const QString secret = std::exchange(m_secret, QString());
  if (!secret.isEmpty() && heldText() == secret) clear();
}

QString SystemClipboard::heldText() const {
  QClipboard *clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void SystemClipboard::clear() {
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

const Provider<Clipboard> clipboardProvider{
    "clipboardProvider", [](ProviderContainer &) -> std::unique_ptr<Clipboard> { return std::make_unique<SystemClipboard>(); }};

void copyToClipboard(ProviderContainer &c, const QString &text, const QString &said) {
  c.read(clipboardProvider).setText(text);
  c.read(snackBarProvider).show(said);
}

void copySecretToClipboard(ProviderContainer &c, const QString &text, const QString &said, std::chrono::milliseconds held) {
  Clipboard &clipboard = c.read(clipboardProvider);
  clipboard.setSecretText(text);
  clipboard.holdSecret(text);
  c.read(snackBarProvider).show(said);
  QPointer<Clipboard> board(&clipboard);
  // Each copy has its own timer: with 60 s, A copied at 0 s and B at 30 s, the first timer finds B
  // and leaves it until 90 s.
  QTimer::singleShot(held, &clipboard, [board, text] {
    if (board && board->heldText() == text) board->clear();
  });
}
