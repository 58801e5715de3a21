#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/viewer_screen_state.h"
#include "core/screen/write_outcomes.h"
#include "features/branches/branch_form_sheet_state.h"
#include "features/branches/opening_balance_sheet_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// One currency of a branch card, every text ready.
struct BranchBalanceBlock {
  Q_GADGET
  QML_VALUE_TYPE(branchBalanceBlock)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(bool openingSet MEMBER openingSet)
  Q_PROPERTY(QString openingText MEMBER openingText)
  // the administrator's panel opens the opening-balance sheet
  Q_PROPERTY(bool editable MEMBER editable)
  Q_PROPERTY(QString closingLabel MEMBER closingLabel)
  Q_PROPERTY(QString closingText MEMBER closingText)
  Q_PROPERTY(bool closingNegative MEMBER closingNegative)
  Q_PROPERTY(QString movements MEMBER movements)
public:
  QString currency;
  bool openingSet = false;
  QString openingText;
  bool editable = false;
  QString closingLabel;
  QString closingText;
  bool closingNegative = false;
  QString movements;
  bool operator==(const BranchBalanceBlock &) const = default;
};

// The branches page: every branch with its per-currency balances. The administrator manages the
// network; everybody else reads. The list is reloaded silently while the page is shown.
class BranchesScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY viewChanged)
  // one card per branch, in the server's order
  Q_PROPERTY(KeyedListModel *branches READ branchesModel CONSTANT)
  // A change whose outcome is unknown (a branch switched on or off, deleted, saved, an opening
  // balance): said above the list, the list reloaded, asked about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit BranchesScreenState(QObject *parent = nullptr);

  bool isAdmin();
  // One view map per branch card, in the server's order: {id, branchId (the same), name, statusText,
  // isActive, phone ("" for none), balances (BranchBalanceBlock values), addCurrency, footer, toggleText}.
  QVariantList branches();
  KeyedListModel *branchesModel() { return &m_cards; }
  WriteOutcomes *writes() { return &m_writes; }

  // The page's start: the first full load, then the silent reload every interval.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void toggleActive(const QString &id, bool isActive);
  Q_INVOKABLE QString deleteTitle(const QString &name) const;
  Q_INVOKABLE QString deleteText() const;
  Q_INVOKABLE void remove(const QString &id);
  // Sets a sheet up for the branch with this id ("" for a new branch); false when the branch
  // is no longer listed.
  Q_INVOKABLE bool prepareForm(BranchFormSheetState *sheet, const QString &id) const;
  Q_INVOKABLE bool prepareOpeningBalance(OpeningBalanceSheetState *sheet, const QString &id, const QString &currency) const;

  // The currency "Add currency" opens: the first of SSP and USD the branch has no entry for;
  // none once the branch has two entries.
  static QString addCurrencyFor(const Branch &branch);
  static bool openingIsSet(const BranchCurrencyBalance &balance);
  static QVariantMap cardOf(const Branch &branch, bool admin);
  static BranchBalanceBlock blockOf(const BranchCurrencyBalance &balance, bool admin);

  const QList<Branch> &list() const { return m_list; }

private:
  QCoro::Task<> silentReload();
  QCoro::Task<> runAction(QString kind, QString id, QCoro::Task<> request);
  void keep(QList<Branch> list);
  const Branch *find(const QString &id) const;

  QList<Branch> m_list;
  KeyedListModel m_cards{this};
  WriteOutcomes m_writes;
};
