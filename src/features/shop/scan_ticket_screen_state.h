#pragma once

#include "core/screen/screen_state.h"
#include "features/shop/ticket_check_state.h"

#include <qcoro/qcorotask.h>

#include <QStringList>

// The ticket scan page: a code from the camera or a picked image is checked once; the result
// view offers marking a ticket used and "Scan Another", which brings the camera back.
class ScanTicketScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(TicketCheckState *check READ check CONSTANT)
  // the result view (spinner, error, card) in place of the camera
  Q_PROPERTY(bool showingResult READ showingResult NOTIFY handledChanged)
  Q_PROPERTY(bool handled READ handled NOTIFY handledChanged)
public:
  explicit ScanTicketScreenState(QObject *parent = nullptr);

  TicketCheckState *check() { return &m_check; }
  bool showingResult() const { return m_check.active(); }
  bool handled() const { return m_handled; }

  // One detection of the camera: the first code counts, and only while nothing is handled.
  Q_INVOKABLE void onDetect(const QStringList &codes);
  // "Upload": the first code of a picked image.
  Q_INVOKABLE void pickFromGallery();
  Q_INVOKABLE void scanAnother();

Q_SIGNALS:
  void handledChanged();

private:
  void take(const QString &code);
  QCoro::Task<> runPick();

  TicketCheckState m_check;
  bool m_handled = false;
};
