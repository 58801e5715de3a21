/*
 * Feeds one code at a time, from the camera or a picked image, into the ticket check. Both ways
 * end in take(), and m_handled shuts out further codes until scanAnother() clears it.
 */
#include "features/shop/scan_ticket_screen_state.h"

#include "core/di/provider_container.h"
#include "core/platform/code_reader.h"
#include "core/platform/image_picker.h"
#include "core/screen/snack_bar_service.h"

#include <QPointer>

ScanTicketScreenState::ScanTicketScreenState(QObject *parent) : ScreenState(parent), m_check(this) {
  // showingResult is read from the check but notifies through handledChanged, so the check's
  // changes are passed on under that signal.
  connect(&m_check, &TicketCheckState::changed, this, &ScanTicketScreenState::handledChanged);
}

void ScanTicketScreenState::take(const QString &code) {
  m_handled = true;
  Q_EMIT handledChanged();
  m_check.verify(code);
}

void ScanTicketScreenState::onDetect(const QStringList &codes) {
  if (m_handled || codes.isEmpty() || codes.first().isEmpty()) return;
  take(codes.first());
}

void ScanTicketScreenState::pickFromGallery() { start(runPick()); }

QCoro::Task<> ScanTicketScreenState::runPick() {
  QPointer<ScanTicketScreenState> self(this);
  const std::optional<QString> file = co_await container().read(imagePickerProvider).pickImage(this);
  // While the picker was open the page may have closed or the camera may have read a code; that
  // code then stands.
  if (!self || !file || m_handled) co_return;
  const QStringList codes = readCodesInFile(*file);
  if (!codes.isEmpty() && !codes.first().isEmpty())
    take(codes.first());
  else
    container().read(snackBarProvider).show(QStringLiteral("No QR code found in that image"));
}

void ScanTicketScreenState::scanAnother() {
  m_handled = false;
  m_check.reset();
  Q_EMIT handledChanged();
}

#include "moc_scan_ticket_screen_state.cpp"
