#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The rows of a list that reloads, for a ListView. Each row is a view-ready map with a stable key;
// replacing the rows diffs them by key, so a reload moves, inserts, removes and updates only what
// changed, and the view keeps its scroll position and its delegates.
//
// In a state:
//   Q_PROPERTY(KeyedListModel *branches READ branchesModel CONSTANT)
//   KeyedListModel m_branches{this};            // keyed by each row's "id"
//   KeyedListModel m_days{this, "date"};        // or by another field of the row
//   KeyedListModel m_rows{this, KeyedListModel::kindKey};  // or by a function of the row
//   m_branches.setRows(maps);                   // QVariantList of QVariantMap, after every answer
//   m_branches.follow(this, &State::viewChanged, [this] { return branches(); });  // or on each change
//   m_lines.setRows(maps, keys);                // or with keys the state gives, one per row
//   m_branches.rows()                           // what the view shows, as a QVariantList (tests)
//   m_branches.offerKeys({"name", "city"});    // in the constructor: row keys a delegate may require
// In QML:
//   ListView { model: screen.branches; delegate: Card { required property string name } }
// Each offered key is a role of its own, so a delegate takes it as a required property of its type
// and one that asks for a key not offered fails when it is made (a mistyped name shows, never a
// blank). `modelData` is the row's whole map; `index` works as with any model, and `count` is a
// property. A row without a key, or with a key already used, is matched by its order among those.
class KeyedListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
  enum Role { ModelDataRole = Qt::UserRole + 1 };

  using KeyOf = std::function<QString(const QVariantMap &)>;

  explicit KeyedListModel(QObject *parent = nullptr, const QString &keyField = QStringLiteral("id"));
  KeyedListModel(QObject *parent, KeyOf keyOf);

  // The key of a row of a list that mixes kinds ({kind, text} titles and notes, {kind, card} or
  // {kind, item} entries): its kind with the entry's id, or else with its text.
  static QString kindKey(const QVariantMap &row);

  int count() const { return int(m_rows.size()); }
  // Rows keyed by the key field (or function) of each map.
  void setRows(const QVariantList &rows);
  // Rows keyed by `keys`, one per row (a missing one counts as no key).
  void setRows(const QVariantList &rows, const QStringList &keys);
  void clear() { setRows({}); }
  // The row keys offered as roles beside `modelData`, before a view first reads the model.
  void offerKeys(const QStringList &keys);
  // Sets the rows anew from `rows()` each time `sender` emits `signal`.
  template <class Sender, class Signal, class Rows> void follow(Sender *sender, Signal signal, Rows rows) {
    connect(sender, signal, this, [this, rows = std::move(rows)] { setRows(rows()); });
  }

  QVariantMap at(int row) const { return m_rows.at(row).data; }
  // The rows as they are now, in order.
  QVariantList rows() const;
  // The row's map, or an empty map outside the list.
  Q_INVOKABLE QVariantMap get(int row) const;

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
  void countChanged();

private:
  struct Row {
    QString key;
    QVariantMap data;
  };
  void replace(QList<Row> next);
  // Rows already in the order of `next`: takes the maps that changed.
  void update(QList<Row> &next);

  KeyOf m_keyOf;
  QList<Row> m_rows;
  QStringList m_offered;
};
