#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "models/customer.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// "Customer Management": the first 50 customers, searched by name or phone on the server when the
// search is submitted; a customer opens their page, and the list loads again when it closes.
class CustomersScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // The field's text; only a submit or a refresh sends it.
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(KeyedListModel *cards READ cardsModel CONSTANT)
public:
  explicit CustomersScreenState(QObject *parent = nullptr);

  QString search() const { return m_search; }
  void setSearch(const QString &s);
  QVariantList cards() const;
  KeyedListModel *cardsModel() { return &m_cards; }

  // On opening, pull-to-refresh and submit: the field's text, trimmed, is the search.
  Q_INVOKABLE void load() override;
  // Stacks the customer's page and loads the list again once it closes.
  Q_INVOKABLE void openCustomer(const QString &id);

  static QVariantMap cardOf(const Customer &customer);
  // "/customers/<id>", the id one encoded segment; an ApiException for an id that cannot be one.
  static QString customerRoute(const QString &id);

Q_SIGNALS:
  void searchChanged();
  void customersChanged();

private:
  QCoro::Task<> fullLoad();
  QCoro::Task<> openAndReload(QString route);

  QList<Customer> m_customers;
  QString m_search;
  KeyedListModel m_cards{this};
};
