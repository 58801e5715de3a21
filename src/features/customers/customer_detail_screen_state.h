#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "features/customers/customers_repository.h"
#include "models/customer.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>

struct AppConfig;

// One customer's page: the identity details as an editable form, the ID photo with its upload,
// and the transfers and payments linked to the customer, newest first. Saving and uploading each
// have their own flag and may run at once; each reloads the page when it succeeds.
class CustomerDetailScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY customerIdChanged)
  // "Customer" until a customer has loaded, then their name
  Q_PROPERTY(QString title READ title NOTIFY detailChanged)
  Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
  Q_PROPERTY(QString customerName READ customerName NOTIFY detailChanged)
  Q_PROPERTY(bool hasPhone READ hasPhone NOTIFY detailChanged)
  Q_PROPERTY(QString phone READ phone NOTIFY detailChanged)
  Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY detailChanged)
  // empty for a stored name that cannot be one file of the folder: the photo shows as failed
  Q_PROPERTY(QUrl photoUrl READ photoUrl NOTIFY detailChanged)
  Q_PROPERTY(QString photoButtonText READ photoButtonText NOTIFY detailChanged)
  Q_PROPERTY(QString historyTitle READ historyTitle NOTIFY detailChanged)
  Q_PROPERTY(KeyedListModel *history READ historyModel CONSTANT)
  // The form; every load refills it, edits not saved included, but the one after an upload
  // keeps the fields changed since the load before.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
  Q_PROPERTY(QString idType READ idType WRITE setIdType NOTIFY fieldsChanged)
  Q_PROPERTY(QString idNumber READ idNumber WRITE setIdNumber NOTIFY fieldsChanged)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY fieldsChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)
  // A profile save or a photo upload whose outcome is unknown: said on the page, the customer
  // reloaded (what was typed stays), asked about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit CustomerDetailScreenState(QObject *parent = nullptr);
  // out of line: destroying the detail needs the transfer record, which this header only declares
  ~CustomerDetailScreenState() override;

  QString customerId() const { return m_customerId; }
  void setCustomerId(const QString &id);
  bool hasDetail() const { return m_detail.has_value(); }
  QString title() const;
  QString customerName() const;
  bool hasPhone() const;
  QString phone() const;
  bool hasPhoto() const;
  QUrl photoUrl();
  QString photoButtonText() const;
  QString historyTitle() const;
  KeyedListModel *historyModel() { return &m_history; }
  QString name() const { return m_name; }
  QString idType() const { return m_idType; }
  QString idNumber() const { return m_idNumber; }
  QString notes() const { return m_notes; }
  void setName(const QString &v) { setField(m_name, v); }
  void setIdType(const QString &v) { setField(m_idType, v); }
  void setIdNumber(const QString &v) { setField(m_idNumber, v); }
  void setNotes(const QString &v) { setField(m_notes, v); }
  bool saving() const { return m_saving; }
  bool uploading() const { return m_uploading; }
  WriteOutcomes *writes() { return &m_writes; }

  // On opening and pull-to-refresh, and after a save or an upload succeeded.
  Q_INVOKABLE void load() override;
  // "Save Profile": the four fields, each trimmed, however empty.
  Q_INVOKABLE void save();
  // "Upload ID Photo" / "Replace ID Photo": one picked image.
  Q_INVOKABLE void pickAndUploadPhoto();
  // A transfer row's tap: the transfer's page on top of this one.
  Q_INVOKABLE void openTransfer(const QString &transferId);

  // The history rows, {key, kind ("transfer" or "payment"), transferId, title, subtitle, amount,
  // status}, every key in each ("" where it does not apply), newest first; an undated record counts as of `now`, so it comes first,
  // and records of the same moment keep their order (transfers before payments).
  static QVariantList historyOf(const CustomerDetail &detail, const QDateTime &now);
  static QUrl photoUrlOf(const Customer &customer, const AppConfig &config);

Q_SIGNALS:
  void customerIdChanged();
  void detailChanged();
  void fieldsChanged();
  void savingChanged();
  void uploadingChanged();

private:
  void setField(QString &field, const QString &value);
  QCoro::Task<> fullLoad(bool keepEdits = false);
  void keep(CustomerDetail detail, bool keepEdits);
  QCoro::Task<> saveTask();
  QCoro::Task<> uploadTask();
  void clearSaving();
  void clearUploading();

  QString m_customerId;
  std::optional<CustomerDetail> m_detail;
  QString m_name, m_idType, m_idNumber, m_notes;
  CustomerProfile m_loaded;  // the fields as the last load filled them
  bool m_saving = false;
  bool m_uploading = false;
  // the picker is open or the upload runs: a second tap starts nothing
  bool m_photoBusy = false;
  KeyedListModel m_history{this, QStringLiteral("key")};
  WriteOutcomes m_writes;
};
