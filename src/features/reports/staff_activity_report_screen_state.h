#pragma once

#include "core/screen/day_week_month_screen_state.h"
#include "core/screen/keyed_list_model.h"
#include "models/staff_activity_report.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

// One currency's totals of a section: "2 tx · SSP 1,500", and its fees when above 0 (else empty).
struct StaffChip {
  Q_GADGET
  QML_VALUE_TYPE(staffChip)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString fees MEMBER fees)
public:
  QString text;
  QString fees;
  bool operator==(const StaffChip &) const = default;
};

// One transfer of a section: its recipient and amount.
struct StaffLine {
  Q_GADGET
  QML_VALUE_TYPE(staffLine)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString amount MEMBER amount)
public:
  QString name;
  QString amount;
  bool operator==(const StaffLine &) const = default;
};

// One side of the report, Sent or Given Out: its chips, its first transfers and the note that the
// PDF lists the rest (empty: none); tone "blue" or "green".
struct StaffSection {
  Q_GADGET
  QML_VALUE_TYPE(staffSection)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString tone MEMBER tone)
  Q_PROPERTY(bool empty MEMBER empty)
  Q_PROPERTY(QList<StaffChip> chips MEMBER chips)
  Q_PROPERTY(QList<StaffLine> lines MEMBER lines)
  Q_PROPERTY(QString more MEMBER more)
public:
  QString text;
  QString icon;
  QString tone;
  bool empty = true;
  QList<StaffChip> chips;
  QList<StaffLine> lines;
  QString more;
  bool operator==(const StaffSection &) const = default;
};

// What one staff member sent and paid out in a day, week or month, pushed by the staff pages with
// the member's id and name; the held report exports as a PDF through the share interface.
class StaffActivityReportScreenState : public DayWeekMonthScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY inputsChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
  Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
  // {kind: "range", text} then {kind: "section", text, section} twice, every row with all three keys
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  // The rows a section card lists before it points to the PDF.
  static constexpr int shownRows = 10;

  explicit StaffActivityReportScreenState(QObject *parent = nullptr);

  QString userId() const { return m_userId; }
  void setUserId(const QString &v);
  QString name() const { return m_name; }
  void setName(const QString &v);
  QString title() const { return m_name + QStringLiteral("'s Report"); }
  bool hasReport() const { return m_held.has_value(); }
  bool exporting() const { return m_exporting; }
  KeyedListModel *rowsModel() { return &m_rows; }
  QVariantList rows() const;

  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void exportPdf();

  // "Staff-Report-Ayen-Deng-2025-03-03.pdf": name and date from the report, made safe as a file name.
  static QString fileName(const StaffActivityReport &report);
  // "Staff Activity Report — Ayen Deng (2025-03-03 to 2025-03-09)"
  static QString shareText(const StaffActivityReport &report);
  // "2025-03-03" alone for one day, else "2025-03-03 — 2025-03-09"
  static QString rangeText(const StaffActivityReport &report);

Q_SIGNALS:
  void inputsChanged();
  void reportChanged();
  void exportingChanged();

private:
  // A loaded report with the period it was asked for, which labels its PDF.
  struct Held {
    StaffActivityReport report;
    QString period;
  };
  QCoro::Task<Held> fetch(QString userId, QString period, QDate day);
  QCoro::Task<> runExport();

  QString m_userId;
  QString m_name;
  std::optional<Held> m_held;
  bool m_exporting = false;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
