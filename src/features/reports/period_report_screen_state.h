#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/viewer_screen_state.h"
#include "core/utils/report_period.h"
#include "models/report_result.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

// One figure card of a report; the note under the value may be empty.
struct ReportCard {
  Q_GADGET
  QML_VALUE_TYPE(reportCard)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString note MEMBER note)
public:
  QString label;
  QString value;
  QString note;
  bool operator==(const ReportCard &) const = default;
};

// The report's chart: its amounts and the top of its axis.
struct ReportChart {
  Q_GADGET
  QML_VALUE_TYPE(reportChart)
  Q_PROPERTY(QList<double> values MEMBER values)
  Q_PROPERTY(double top MEMBER top)
public:
  QList<double> values;
  double top = 1;
  bool operator==(const ReportChart &) const = default;
};

// A transfer of the report's list.
struct ReportTransfer {
  Q_GADGET
  QML_VALUE_TYPE(reportTransfer)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString sender MEMBER sender)
  Q_PROPERTY(QString recipient MEMBER recipient)
  Q_PROPERTY(QString txId MEMBER txId)
  Q_PROPERTY(QString amount MEMBER amount)
  Q_PROPERTY(QString status MEMBER status)
public:
  QString id;
  QString sender;
  QString recipient;
  QString txId;
  // "SSP 1,500"
  QString amount;
  QString status;
  bool operator==(const ReportTransfer &) const = default;
};

// What the organization's and the platform's report pages share: the period with its selector and
// arrows, the load of the period's report (only the newest request's reply is shown), and the
// report's cards, chart and rows. The pages differ in their labels and in whether a transfer opens.
class PeriodReportScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the base of the report pages")
  Q_PROPERTY(int typeIndex READ typeIndex NOTIFY periodChanged)
  Q_PROPERTY(bool isDaily READ isDaily NOTIFY periodChanged)
  Q_PROPERTY(QString periodLabel READ periodLabel NOTIFY periodChanged)
  Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY periodChanged)
  Q_PROPERTY(QDateTime date READ date NOTIFY periodChanged)
  Q_PROPERTY(QDateTime firstDate READ firstDate CONSTANT)
  Q_PROPERTY(QDateTime lastDate READ lastDate NOTIFY periodChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
  Q_PROPERTY(QString chartHeading READ chartHeading CONSTANT)
  Q_PROPERTY(bool transfersOpen READ transfersOpen CONSTANT)
  // the report top to bottom: the cards, the chart (its heading the text), then By Branch and All
  // Transactions as headings, branches (text, figure) and transfers; every row carries every key
  // (kind, text, cards, chart, figure, transfer), empty where its kind has none
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
public:
  explicit PeriodReportScreenState(QObject *parent = nullptr);
  // out of line: destroying the report needs the transfer record, which this header only declares
  ~PeriodReportScreenState() override;

  int typeIndex() const { return m_period.typeIndex(); }
  bool isDaily() const { return m_period.type() == ReportPeriod::Type::daily; }
  QString periodLabel() const { return m_period.label(); }
  bool canStepForward();
  QDateTime date() const { return m_period.date(); }
  QDateTime firstDate() const { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)); }
  QDateTime lastDate();
  bool hasResult() const { return m_result.has_value(); }
  QList<double> chartValues() const;
  double chartTop() const;
  KeyedListModel *rowsModel() { return &m_rows; }
  const ReportPeriod &period() const { return m_period; }

  virtual QString chartHeading() const { return {}; }
  virtual bool transfersOpen() const { return false; }

  // The page's entry point: today's daily report.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  // "Daily", "Weekly", "Monthly" by index; the kind already shown does nothing.
  Q_INVOKABLE void setTypeIndex(int index);
  Q_INVOKABLE void stepBack();
  Q_INVOKABLE void stepForward();
  Q_INVOKABLE void pickDate(const QDateTime &day);
  // Opens a transfer of the list, on the page that lets it.
  Q_INVOKABLE void openTransfer(const QString &id);

  // the four cards, and the merchant commission's when there is one
  QList<ReportCard> cards() const;
  QVariantList rows() const;

Q_SIGNALS:
  void periodChanged();
  void resultChanged();

protected:
  virtual QString feesLabel() const { return {}; }
  virtual QString commissionLabel() const { return {}; }

private:
  QCoro::Task<ReportResult> fetch(ReportPeriod period);

  ReportPeriod m_period;
  bool m_opened = false;
  std::optional<ReportResult> m_result;
  KeyedListModel m_rows{this, KeyedListModel::kindKey};
};
