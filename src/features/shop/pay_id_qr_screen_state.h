#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The page that shows a shop's Pay ID as a QR code for others to scan, and saves, shares and
// prints it. The code carries the Pay ID exactly as stored; the text under it is formatted.
class PayIdQrScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString payId READ payId WRITE setPayId NOTIFY inputsChanged)
  Q_PROPERTY(QString shopName READ shopName WRITE setShopName NOTIFY inputsChanged)
  // the stored file name of the shop's logo; empty for none
  Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY inputsChanged)
  Q_PROPERTY(QString payIdText READ payIdText NOTIFY inputsChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
  Q_PROPERTY(bool sharing READ sharing NOTIFY busyChanged)
  Q_PROPERTY(bool printing READ printing NOTIFY busyChanged)
public:
  // The card: the code's side, and the white around it.
  static constexpr int codeSide = 240;
  static constexpr int cardPadding = 20;
  static constexpr int codeMargin = 10;

  explicit PayIdQrScreenState(QObject *parent = nullptr) : ScreenState(parent) {}

  QString payId() const { return m_payId; }
  void setPayId(const QString &v);
  QString shopName() const { return m_shopName; }
  void setShopName(const QString &v);
  QString logo() const { return m_logo; }
  void setLogo(const QString &v);
  QString payIdText() const;
  bool saving() const { return m_saving; }
  bool sharing() const { return m_sharing; }
  bool printing() const { return m_printing; }

  Q_INVOKABLE void save();
  Q_INVOKABLE void share();
  // `page` is the page item the printer sheet opens over.
  Q_INVOKABLE void print(QObject *page);

  // The QR card as saved and shared: 280 × 280, white with rounded corners, the code's modules
  // drawn without smoothing; a null image when the Pay ID cannot be encoded.
  static QImage cardImage(const QString &payId);
  // The card as PNG bytes, or none.
  static std::optional<QByteArray> capturePng(const QString &payId);
  // "Zarvo-PayID-" and the Pay ID, kept to letters and digits so it stays one file name.
  static QString fileStem(const QString &payId);
  // The shop's name, " — Pay ID " and the formatted Pay ID.
  static QString shareText(const QString &shopName, const QString &payId);

Q_SIGNALS:
  void inputsChanged();
  void busyChanged();

private:
  QCoro::Task<> runSave();
  QCoro::Task<> runShare();
  QCoro::Task<> runPrint(QObject *page);

  QString m_payId;
  QString m_shopName;
  QString m_logo;
  bool m_saving = false;
  bool m_sharing = false;
  bool m_printing = false;
};
