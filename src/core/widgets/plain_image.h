#pragma once

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

class ProviderContainer;

// An uploaded image (an ID photo, a logo) fetched as plain bytes by the token-less client, so the
// session token never travels to the file address. Drawn scaled to cover the item, cropped to its
// centre, with rounded corners. Only the newest source's answer is kept.
class PlainImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)
  // The loaded image's own size (empty until it is ready), for a view that shows it whole.
  Q_PROPERTY(QSize imageSize READ imageSize NOTIFY statusChanged)
public:
  // Null: no source; Error: the fetch failed or the bytes are no image.
  enum Status { Null, Loading, Ready, Error };
  Q_ENUM(Status)

  explicit PlainImage(QQuickItem *parent = nullptr);

  QUrl source() const { return m_source; }
  void setSource(const QUrl &url);
  qreal radius() const { return m_radius; }
  void setRadius(qreal r);
  Status status() const { return m_status; }
  const QImage &image() const { return m_image; }
  QSize imageSize() const { return m_image.size(); }

  // Tests give the container; in QML it comes from the engine.
  void setContainer(ProviderContainer *c) { m_container = c; }

  void componentComplete() override;
  void paint(QPainter *painter) override;

  // The part of an image of `image` size that covers `target` when scaled, centred.
  static QRectF coverRect(const QSizeF &image, const QSizeF &target);
  // The image in the bytes, at most `maxSide` on its longer side; null when they hold none.
  static QImage decode(const QByteArray &bytes, int maxSide = 2048);

Q_SIGNALS:
  void sourceChanged();
  void radiusChanged();
  void statusChanged();

private:
  void reload();
  void setStatus(Status s);
  QCoro::Task<> fetch(QUrl url, quint64 ticket);

  ProviderContainer *m_container = nullptr;
  QUrl m_source;
  qreal m_radius = 0;
  Status m_status = Null;
  QImage m_image;
  quint64 m_ticket = 0;
};
