#include "core/screen/keyed_list_model.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

KeyedListModel::KeyedListModel(QObject *parent, const QString &keyField)
    : KeyedListModel(parent, [keyField](const QVariantMap &row) { return row.value(keyField).toString(); }) {}

KeyedListModel::KeyedListModel(QObject *parent, KeyOf keyOf) : QAbstractListModel(parent), m_keyOf(std::move(keyOf)) {}

QString KeyedListModel::kindKey(const QVariantMap &row) {
  QString id;
  for (const char *entry : {"card", "item"}) {
    const auto it = row.constFind(QLatin1String(entry));
    if (it != row.cend()) id = it->toMap().value(QStringLiteral("id")).toString();
    if (!id.isEmpty()) break;
  }
  if (id.isEmpty()) id = row.value(QStringLiteral("id")).toString();
  const QString rest = id.isEmpty() ? QStringLiteral("text:") + row.value(QStringLiteral("text")).toString() : QStringLiteral("id:") + id;
  return row.value(QStringLiteral("kind")).toString() + QChar(0x1f) + rest;
}

void KeyedListModel::setRows(const QVariantList &rows) {
  QList<Row> next;
  next.reserve(rows.size());
  for (const auto &r : rows) {
    QVariantMap m = r.toMap();
    QString key = m_keyOf(m);
    next.append({std::move(key), std::move(m)});
  }
  replace(std::move(next));
}

void KeyedListModel::setRows(const QVariantList &rows, const QStringList &keys) {
  QList<Row> next;
  next.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) next.append({i < keys.size() ? keys.at(i) : QString(), rows.at(i).toMap()});
  replace(std::move(next));
}

QVariantList KeyedListModel::rows() const {
  QVariantList out;
  out.reserve(m_rows.size());
  for (const auto &r : m_rows) out.append(r.data);
  return out;
}

QVariantMap KeyedListModel::get(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).data : QVariantMap(); }

int KeyedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

void KeyedListModel::offerKeys(const QStringList &keys) {
  // a view reads the roles once, when it takes the model
  Q_ASSERT(m_rows.isEmpty());
  m_offered = keys;
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const QVariantMap &row = m_rows.at(index.row()).data;
  if (role == ModelDataRole) return row;
  const qsizetype key = role - ModelDataRole - 1;
  return key >= 0 && key < m_offered.size() ? row.value(m_offered.at(key)) : QVariant();
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
  QHash<int, QByteArray> names{{ModelDataRole, QByteArrayLiteral("modelData")}};
  for (qsizetype i = 0; i < m_offered.size(); ++i) names.insert(ModelDataRole + 1 + int(i), m_offered.at(i).toUtf8());
  return names;
}

namespace {

// Positions (into `seq`) of one longest strictly increasing run of values.
QList<qsizetype> longestIncreasing(const QList<qsizetype> &seq) {
  QList<qsizetype> tails;  // tails[k]: position of the smallest last value of a run of length k+1
  QList<qsizetype> before(seq.size(), -1);
  for (qsizetype i = 0; i < seq.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), seq[i], [&](qsizetype pos, qsizetype value) { return seq[pos] < value; });
    const qsizetype k = at - tails.begin();
    if (k > 0) before[i] = tails[k - 1];
    if (at == tails.end())
      tails.append(i);
    else
      *at = i;
  }
  QList<qsizetype> out;
  for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i]) out.prepend(i);
  return out;
}

}  // namespace

void KeyedListModel::replace(QList<Row> next) {
  // Keys made unique: a repeated or missing key is told apart by how many came before it.
  {
    QSet<QString> used;
    used.reserve(next.size());
    QHash<QString, int> repeats;
    for (auto &r : next) {
      if (used.contains(r.key)) {
        const QString base = r.key;
        int &n = repeats[base];
        do r.key = base + QChar(0x1f) + QString::number(++n);
        while (used.contains(r.key));
      }
      used.insert(r.key);
    }
  }
  // A reload of the same rows in the same order (the usual one) only updates what changed.
  bool sameKeys = next.size() == m_rows.size();
  for (qsizetype i = 0; sameKeys && i < next.size(); ++i) sameKeys = next[i].key == m_rows[i].key;
  if (sameKeys) return update(next);

  QHash<QString, qsizetype> target;
  target.reserve(next.size());
  for (qsizetype i = 0; i < next.size(); ++i) target.insert(next[i].key, i);
  const qsizetype countBefore = m_rows.size();

  // 1. Rows that left, in runs from the end.
  for (qsizetype last = m_rows.size() - 1; last >= 0;) {
    if (target.contains(m_rows[last].key)) {
      --last;
      continue;
    }
    qsizetype first = last;
    while (first > 0 && !target.contains(m_rows[first - 1].key)) --first;
    beginRemoveRows({}, int(first), int(last));
    m_rows.remove(first, last - first + 1);
    endRemoveRows();
    last = first - 1;
  }

  // 2. Rows that stay, into their new order: those on a longest run already in order stay put,
  // each other one moves, in the new order, just behind the kept row that precedes it there.
  QSet<QString> kept;
  kept.reserve(m_rows.size());
  QList<qsizetype> places;  // new place of each staying row, in the current order
  places.reserve(m_rows.size());
  for (const auto &r : m_rows) {
    kept.insert(r.key);
    places.append(target.value(r.key));
  }
  QList<bool> stays(m_rows.size(), false);
  for (qsizetype i : longestIncreasing(places)) stays[i] = true;
  QList<qsizetype> moving;
  for (qsizetype i = 0; i < m_rows.size(); ++i)
    if (!stays[i]) moving.append(places[i]);
  if (!moving.isEmpty()) {
    std::sort(moving.begin(), moving.end());
    const auto indexOf = [this](const QString &key) {
      for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key) return i;
      return qsizetype(-1);
    };
    qsizetype previous = -1;  // new place of the kept row before the one looked at
    qsizetype m = 0;
    for (qsizetype place = 0; place < next.size() && m < moving.size(); ++place) {
      if (!kept.contains(next[place].key)) continue;
      if (place == moving[m]) {
        ++m;
        const qsizetype from = indexOf(next[place].key);
        const qsizetype to = previous < 0 ? 0 : indexOf(next[previous].key) + 1;
        if (to != from && to != from + 1) {
          beginMoveRows({}, int(from), int(from), {}, int(to));
          m_rows.move(from, to > from ? to - 1 : to);
          endMoveRows();
        }
      }
      previous = place;
    }
  }

  // 3. New rows at their places, in runs from the top (the rows above a place are final by then).
  for (qsizetype i = 0; i < next.size();) {
    if (kept.contains(next[i].key)) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < next.size() && !kept.contains(next[end].key)) ++end;
    beginInsertRows({}, int(i), int(end - 1));
    for (qsizetype k = i; k < end; ++k) m_rows.insert(k, next[k]);
    endInsertRows();
    i = end;
  }

  update(next);
  if (m_rows.size() != countBefore) Q_EMIT countChanged();
}

void KeyedListModel::update(QList<Row> &next) {
  // rows whose map changed, in runs
  for (qsizetype i = 0; i < m_rows.size();) {
    if (m_rows[i].data == next[i].data) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < m_rows.size() && m_rows[end].data != next[end].data) {
      m_rows[end].data = std::move(next[end].data);
      ++end;
    }
    // every role: an offered key may have changed with the map
    Q_EMIT dataChanged(index(int(i)), index(int(end - 1)));
    i = end;
  }
}

#include "moc_keyed_list_model.cpp"
