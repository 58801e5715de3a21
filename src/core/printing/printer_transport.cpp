/*
 * Serialises writes by ticket: a caller waits until m_serving reaches its number, sends, then
 * passes the turn on.
 */
#include "core/printing/printer_transport.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

#include <exception>

QCoro::Task<> PrinterTransport::write(ReceiptPrinter printer, QByteArray bytes) {
  QPointer<PrinterTransport> self(this);
  const quint64 ticket = m_nextTicket++;
  while (m_serving != ticket) {
    co_await qCoro(this, &PrinterTransport::turnEnded);
    if (!self) throw PrinterError(QStringLiteral("The printer connection was closed."));
  }
  std::exception_ptr failure;
  try {
    co_await send(std::move(printer), std::move(bytes));
  } catch (...) {
    // Held back until the turn has passed; throwing here would leave every later ticket waiting.
    failure = std::current_exception();
  }
  if (self) {
    ++m_serving;
    Q_EMIT turnEnded();
  }
  if (failure) std::rethrow_exception(failure);
}

#include "moc_printer_transport.cpp"
