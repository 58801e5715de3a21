#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <chrono>

// The green banner at the top of the window (a done action's news). One at a time: a new one
// replaces the one shown. The window's one TopBanner host draws it; "OK" hides it. Reached from
// QML as the TopBanners singleton.
class TopBannerService : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(TopBanners)
  QML_SINGLETON
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool showing READ showing NOTIFY changed)
public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit TopBannerService(QObject *parent);
  static TopBannerService *create(QQmlEngine *qml, QJSEngine *js);

  QString text() const { return m_text; }
  bool showing() const { return m_showing; }

  // Replaces any banner with this one. With an owner, whatever banner is shown is hidden `hold`
  // later while the owner still exists; a banner whose owner has gone stays until "OK".
  void show(const QString &text, QObject *owner = nullptr, std::chrono::milliseconds hold = {});
  Q_INVOKABLE void hide();

Q_SIGNALS:
  void changed();

private:
  QString m_text;
  bool m_showing = false;
};

extern const Provider<TopBannerService> topBannerProvider;
