#include "clipboard.h"

#include "snack_bar_service.h"

#include <QClipboard>
#include <QGuiApplication>

void SystemClipboard::setText(const QString &text) {
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

const Provider<Clipboard> clipboardProvider{
    "clipboardProvider", [](ProviderContainer &) -> std::unique_ptr<Clipboard> { return std::make_unique<SystemClipboard>(); }};

void copyToClipboard(ProviderContainer &c, const QString &text, const QString &said) {
  c.read(clipboardProvider).setText(text);
  c.read(snackBarProvider).show(said);
}
