#pragma once

#include "features/reports/period_report_screen_state.h"
#include "models/branch.h"

#include <QList>

// A currency's closing balance of a branch in the cash summary, with how it came about.
struct CashBalance {
  Q_GADGET
  QML_VALUE_TYPE(cashBalance)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(QString closing MEMBER closing)
  Q_PROPERTY(bool negative MEMBER negative)
  Q_PROPERTY(QString detail MEMBER detail)
public:
  QString currency;
  // "SSP 1,000"
  QString closing;
  bool negative = false;
  QString detail;
  bool operator==(const CashBalance &) const = default;
};

// "/reports": the organization's report of a day, week or month, under the Branch Cash Summary of
// the branches the user may see (a manager only their own).
class ReportsScreenState : public PeriodReportScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasCashSummary READ hasCashSummary NOTIFY branchesChanged)
  // "· December 2026": the month of the clock, not of the report
  Q_PROPERTY(QString cashSummaryMonth READ cashSummaryMonth NOTIFY branchesChanged)
  // {id, name, balances (CashBalance values)}, name and balances offered
  Q_PROPERTY(KeyedListModel *cashBranches READ cashBranchesModel CONSTANT)
public:
  explicit ReportsScreenState(QObject *parent = nullptr);

  QString chartHeading() const override { return QStringLiteral("Volume & Commission"); }
  bool hasCashSummary() const { return !m_branches.isEmpty(); }
  QString cashSummaryMonth();
  KeyedListModel *cashBranchesModel() { return &m_cashBranches; }

  Q_INVOKABLE void open() override;

  QVariantList cashBranches() const;
  // The branches a user sees in the summary: a manager only the one whose id is their branch's.
  static QList<Branch> visibleBranches(QList<Branch> all, const std::optional<AppUser> &user);
  // "Opening SSP 1,000 · Supply +SSP 0/−SSP 0 · Expenses −SSP 0 · Money +SSP 0/−SSP 0"
  static QString balanceDetail(const BranchCurrencyBalance &b);

Q_SIGNALS:
  void branchesChanged();

protected:
  QString feesLabel() const override { return QStringLiteral("Commission Earned"); }
  QString commissionLabel() const override { return QStringLiteral("Merchant Commission"); }

private:
  QCoro::Task<> loadCashSummary();

  bool m_branchesAsked = false;
  QList<Branch> m_branches;
  KeyedListModel m_cashBranches{this};
};
