#pragma once

#include <QString>

#include <optional>

enum class ReceiptPrinterKind { usb, bluetooth, network };

// One printer as the transport lists it and as the service saves it. For a USB printer `name`
// is the system's printer name, which is also how bytes reach it.
struct ReceiptPrinter {
  QString name;
  QString ip;
  QString port;
  QString bleAddress;
  QString usbAddress;
  ReceiptPrinterKind kind = ReceiptPrinterKind::usb;
  bool isConnected = false;  // as the listing reported it; kept, never decided on

  static ReceiptPrinter listedUsb(const QString &name, const QString &usbAddress, bool connected);
  static ReceiptPrinter listedBluetooth(const QString &name, const QString &bleAddress, bool connected);

  // The saved record: one JSON object with all seven keys.
  QString toSavedJson() const;
  // Nothing when the text is no JSON object or a key holds a value of the wrong type.
  static std::optional<ReceiptPrinter> fromSavedJson(const QString &text);

  bool operator==(const ReceiptPrinter &) const = default;
};

QString printerKindName(ReceiptPrinterKind kind);

// Print-to-file and fax drivers that are no receipt printers.
bool isVirtualPrinter(const QString &name);
