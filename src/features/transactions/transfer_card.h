#pragma once

#include <QList>
#include <QQmlEngine>
#include <QString>

// One labelled value of an InfoBlock; the label may be empty.
struct InfoRow {
  Q_GADGET
  QML_VALUE_TYPE(infoRow)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
public:
  QString label;
  QString value;
  bool operator==(const InfoRow &) const = default;
};

// A titled block of labelled values (InfoSection).
struct InfoBlock {
  Q_GADGET
  QML_VALUE_TYPE(infoBlock)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QList<InfoRow> rows MEMBER rows)
public:
  QString title;
  QList<InfoRow> rows;
  bool operator==(const InfoBlock &) const = default;
};

// What the transfer's page shows of it, every text ready: a typed value, so the page's reads are
// checked by qmllint against these names.
struct TransferCard {
  Q_GADGET
  QML_VALUE_TYPE(transferCard)
  Q_PROPERTY(QString txId MEMBER txId)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QString amount MEMBER amount)
  Q_PROPERTY(QString commission MEMBER commission)
  Q_PROPERTY(InfoBlock sender MEMBER sender)
  Q_PROPERTY(InfoBlock recipient MEMBER recipient)
  Q_PROPERTY(InfoBlock info MEMBER info)
  // empty rows: not shown
  Q_PROPERTY(InfoBlock processing MEMBER processing)
  Q_PROPERTY(InfoBlock notes MEMBER notes)
public:
  QString txId;
  QString status;
  QString amount;
  QString commission;
  InfoBlock sender;
  InfoBlock recipient;
  InfoBlock info;
  InfoBlock processing;
  InfoBlock notes;
  bool operator==(const TransferCard &) const = default;
};
