#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/money_request_state.h"
#include "core/screen/result_refresh.h"
#include "core/screen/viewer_screen_state.h"
#include "features/branches/supply_request_sheet_state.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A decision button of a supply card.
struct SupplyButton {
  Q_GADGET
  QML_VALUE_TYPE(supplyButton)
  Q_PROPERTY(QString decision MEMBER decision)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)  // empty: none
  Q_PROPERTY(bool filled MEMBER filled)
public:
  QString decision;
  QString label;
  QString icon;
  bool filled = false;
  bool operator==(const SupplyButton &) const = default;
};

// What a supply's card shows, every text ready.
struct SupplyEntry {
  Q_GADGET
  QML_VALUE_TYPE(supplyEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString route MEMBER route)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QColor statusColor MEMBER statusColor)
  Q_PROPERTY(QString amountText MEMBER amountText)
  Q_PROPERTY(QString notes MEMBER notes)  // empty: no notes line
  Q_PROPERTY(QString byline MEMBER byline)
  Q_PROPERTY(QList<SupplyButton> buttons MEMBER buttons)
  // its decision is running
  Q_PROPERTY(bool busy MEMBER busy)
public:
  QString id;
  QString route;
  QString status;
  QColor statusColor;
  QString amountText;
  QString notes;
  QString byline;
  QList<SupplyButton> buttons;
  bool busy = false;
  bool operator==(const SupplyEntry &) const = default;
};

// Cash supply between branches: a manager confirms or rejects what comes to their branch and
// cancels what their branch sent; everybody else watches. One decision at a time.
class SupplyScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isManager READ isManager NOTIFY viewChanged)
  // The sections as drawn, top to bottom: {kind: "title"|"card"|"empty", text, card (a SupplyEntry)}
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
  Q_PROPERTY(QString busyId READ busyId NOTIFY viewChanged)
  Q_PROPERTY(bool deciding READ deciding NOTIFY viewChanged)
  Q_PROPERTY(MoneyRequestState *money READ money CONSTANT)
  // A supply requested from the sheet whose outcome is unknown: warned of above the list.
  Q_PROPERTY(MoneyRequestState *requestMoney READ requestMoney CONSTANT)
  // The list's reload after an unknown outcome (a decision's, or a request's from its sheet).
  Q_PROPERTY(ResultRefresh *refresh READ refresh CONSTANT)
public:
  enum class Section { awaitingYou, sentByYou, pending, history };
  struct Viewer {
    bool manager = false;
    std::optional<QString> branchId;  // none also for an empty id
  };

  explicit SupplyScreenState(QObject *parent = nullptr);

  bool isManager();
  QVariantList sections();
  QVariantList rows();
  KeyedListModel *rowsModel() { return &m_rows; }
  QString busyId() const { return m_busy.value_or(QString()); }
  bool deciding() const { return m_busy.has_value(); }
  MoneyRequestState *money() { return &m_money; }
  MoneyRequestState *requestMoney() { return &m_requestMoney; }
  ResultRefresh *refresh() { return &m_refresh; }

  Q_INVOKABLE void load() override;
  // After an unknown outcome: the list reloads in the background and stays on screen while no
  // answer comes in.
  Q_INVOKABLE void reloadAfterUnknown();
  // decision: "confirm", "reject" or "cancel"; ignored while another decision runs.
  Q_INVOKABLE void act(const QString &supplyId, const QString &decision);
  Q_INVOKABLE void prepareRequest(SupplyRequestSheetState *sheet);

  // The sections a viewer sees, in page order, each with its supplies in the reply's order;
  // empty sections are left out except the history.
  static QList<std::pair<Section, QList<BranchSupply>>> sectionsFor(const QList<BranchSupply> &supplies, const Viewer &viewer);
  static QString titleOf(Section s);
  static QColor statusColor(const QString &status);
  // The branches a manager may send to: every listed branch but their own.
  static QList<Branch> destinationsFor(const QList<Branch> &branches, const Viewer &viewer);

private:
  Viewer currentViewer();
  SupplyEntry cardOf(const BranchSupply &s, Section section) const;
  struct Loaded {
    QList<BranchSupply> supplies;
    QList<Branch> branches;
  };
  QCoro::Task<Loaded> fetch();
  void keep(Loaded got);
  QCoro::Task<> decide(QString id, QString decision);

  QList<BranchSupply> m_supplies;
  QList<Branch> m_branches;
  std::optional<QString> m_busy;
  KeyedListModel m_rows;
  MoneyRequestState m_money{
      QStringLiteral("supplyDecision"),
      QStringLiteral("We could not confirm whether this supply was updated. Check its status in the list before trying again."), this};
  MoneyRequestState m_requestMoney{QStringLiteral("supplyRequest"), SupplyRequestSheetState::unknownText(), this};
  ResultRefresh m_refresh{this, [this] { return silentReloadCameIn(fetch(), [this](Loaded got) { keep(std::move(got)); }); }};
};
