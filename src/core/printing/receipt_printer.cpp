/*
 * Builds printer records and carries them to and from the JSON text in which one is saved. Reading
 * is strict about the text fields and the connected flag, where a wrong type refuses the whole
 * record, but lenient about the kind, which falls back to usb. A separate check recognises virtual
 * printers by words in their names.
 */
#include "core/printing/receipt_printer.h"

#include "core/api/json.h"

namespace {

// absent or null: empty; a string: its value; anything else makes the record unreadable
bool readText(const Json &obj, const char *key, QString &out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    out.clear();
    return true;
  }
  if (!it->is_string()) return false;
  out = QString::fromStdString(it->get<std::string>());
  return true;
}

// Matching is exact, including case, and two spellings mean bluetooth. Unknown text gives usb, the
// same as a missing type.
ReceiptPrinterKind kindFromText(const QString &t) {
  if (t == QLatin1String("bluetooth") || t == QLatin1String("bluethoot")) return ReceiptPrinterKind::bluetooth;
  if (t == QLatin1String("network")) return ReceiptPrinterKind::network;
  return ReceiptPrinterKind::usb;
}

}  // namespace

namespace {

// Listed printers share the placeholder port; only the address of their kind is filled.
ReceiptPrinter listed(ReceiptPrinterKind kind, const QString &name, const QString &address, bool connected) {
  ReceiptPrinter p;
  p.name = name;
  p.port = QStringLiteral("9100");
  (kind == ReceiptPrinterKind::usb ? p.usbAddress : p.bleAddress) = address;
  p.kind = kind;
  p.isConnected = connected;
  return p;
}

}  // namespace

ReceiptPrinter ReceiptPrinter::listedUsb(const QString &name, const QString &usbAddress, bool connected) {
  return listed(ReceiptPrinterKind::usb, name, usbAddress, connected);
}

ReceiptPrinter ReceiptPrinter::listedBluetooth(const QString &name, const QString &bleAddress, bool connected) {
  return listed(ReceiptPrinterKind::bluetooth, name, bleAddress, connected);
}

// These names go into the saved record, so kindFromText must know each one, or a saved printer
// would come back as usb.
QString printerKindName(ReceiptPrinterKind kind) {
  switch (kind) {
  case ReceiptPrinterKind::usb:
    return QStringLiteral("usb");
  case ReceiptPrinterKind::bluetooth:
    return QStringLiteral("bluetooth");
  case ReceiptPrinterKind::network:
    return QStringLiteral("network");
  }
  return QStringLiteral("usb");
}

QString ReceiptPrinter::toSavedJson() const {
  Json o = Json::object();
  o["name"] = name.toStdString();
  o["ip"] = ip.toStdString();
  o["port"] = port.toStdString();
  o["bleAddress"] = bleAddress.toStdString();
  o["usbAddress"] = usbAddress.toStdString();
  o["type"] = printerKindName(kind).toStdString();
  o["isConnected"] = isConnected;
  return QString::fromStdString(o.dump());
}

std::optional<ReceiptPrinter> ReceiptPrinter::fromSavedJson(const QString &text) {
  // Parsing runs with exceptions turned off: broken text comes back as a discarded value, which
  // the next check turns into no printer.
  const Json doc = Json::parse(text.toStdString(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  ReceiptPrinter p;
  // A missing key leaves its field empty, but a port stored as the number 9100 instead of the
  // string "9100" refuses the record.
  if (!readText(doc, "name", p.name) || !readText(doc, "ip", p.ip) || !readText(doc, "port", p.port) ||
      !readText(doc, "bleAddress", p.bleAddress) || !readText(doc, "usbAddress", p.usbAddress))
    return std::nullopt;
  // A type that is no string is compared by its JSON text, so 3 becomes "3", matches no name and
  // gives usb.
  auto type = doc.find("type");
  if (type == doc.end() || type->is_null())
    p.kind = ReceiptPrinterKind::usb;
  else
    p.kind = kindFromText(type->is_string() ? QString::fromStdString(type->get<std::string>()) : QString::fromStdString(type->dump()));
  auto connected = doc.find("isConnected");
  if (connected == doc.end() || connected->is_null())
    p.isConnected = false;
  else if (connected->is_boolean())
    p.isConnected = connected->get<bool>();
  else
    return std::nullopt;
  return p;
}

bool isVirtualPrinter(const QString &name) {
  // Any of the words anywhere in the name is enough: "Print to PDF" matches through "pdf".
  const QString lower = name.toLower();
  for (const char *word : {"onenote", "pdf", "xps", "fax", "send to"})
    if (lower.contains(QLatin1String(word))) return true;
  return false;
}
