#pragma once

#include "core/auth/app_user.h"
#include "core/screen/viewer_screen_state.h"

#include <qcoro/qcorotask.h>

#include <QString>

// The settings page's "Receipt printer" entry, for every signed-in user (each role prints): it
// shows the saved printer and lets the user choose another (through the printer choice sheet) or
// forget it.
class ReceiptPrinterEntryState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY viewChanged)
  Q_PROPERTY(bool hasPrinter READ hasPrinter NOTIFY printerChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY printerChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY printerChanged)
public:
  explicit ReceiptPrinterEntryState(QObject *parent = nullptr);

  // The saved printer's name, or what stands for none.
  static QString subtitleFor(const std::optional<QString> &printerName);

  bool shown();
  bool hasPrinter() const { return m_name.has_value(); }
  QString subtitle() const { return subtitleFor(m_name); }
  bool busy() const { return m_busy; }

  // Opens the printer choice over `page`; a printer that connects becomes the saved one.
  Q_INVOKABLE void choose(QObject *page);
  Q_INVOKABLE void forget();

  void componentComplete() override { start(attach()); }
  // Tests without QML; the task ends once the saved printer has been read.
  QCoro::Task<> attach();

Q_SIGNALS:
  void printerChanged();

private:
  QCoro::Task<> readSaved();
  QCoro::Task<> chooseTask(QPointer<QObject> page);
  QCoro::Task<> forgetTask();
  void setBusy(bool busy);
  void clearBusy() { setBusy(false); }

  bool m_attached = false;
  bool m_busy = false;
  std::optional<QString> m_name;
};
