#pragma once

#include "core/printing/printer_transport.h"

#include <qcoro/qcorotimer.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>

// A printer transport in memory. Logs every call in order ("connect usb Receipt80",
// "write start Receipt80", "write end Receipt80"); printers connect when their name is in
// `reachable`, raise for names in `uninstalled` (a system printer that was removed), writes fail
// for names in `failingWrites`.
class FakePrinterTransport : public PrinterTransport {
public:
  QList<ReceiptPrinter> bluetooth;
  QList<ReceiptPrinter> usb;
  bool scanFails = false;
  QSet<QString> reachable;
  QSet<QString> uninstalled;
  QSet<QString> failingWrites;
  std::chrono::milliseconds writeTime{0};
  QStringList log;
  QList<QPair<QString, QByteArray>> written;
  std::function<void()> onConnect;  // runs inside each connect

  QCoro::Task<QList<ReceiptPrinter>> pairedBluetoothPrinters() override {
    log << QStringLiteral("list bluetooth");
    QList<ReceiptPrinter> copy = bluetooth;  // QCoro moves from a co_returned lvalue
    co_return copy;
  }
  QCoro::Task<QList<ReceiptPrinter>> usbPrinters() override {
    log << QStringLiteral("list usb");
    if (scanFails) throw PrinterError(QStringLiteral("spooler not running"));
    QList<ReceiptPrinter> copy = usb;
    co_return copy;
  }
  QCoro::Task<bool> connectPrinter(ReceiptPrinter p) override {
    log << QStringLiteral("connect %1 %2").arg(printerKindName(p.kind), p.name);
    if (onConnect) onConnect();
    // thrown from a plain function: g++ 12 can lose one thrown from a coroutine before it suspends
    if (uninstalled.contains(p.name)) refuseRemoved(p.name);
    co_return reachable.contains(p.name);
  }

  static void refuseRemoved(const QString &name) { throw PrinterError(QStringLiteral("The printer \"%1\" was removed.").arg(name)); }

protected:
  QCoro::Task<> send(ReceiptPrinter p, QByteArray bytes) override {
    log << QStringLiteral("write start ") + p.name;
    if (writeTime.count() > 0) co_await QCoro::sleepFor(writeTime);
    log << QStringLiteral("write end ") + p.name;
    if (failingWrites.contains(p.name)) throw PrinterError(QStringLiteral("The printer \"%1\" is not there.").arg(p.name));
    written << qMakePair(p.name, bytes);
  }
};
