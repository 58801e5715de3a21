#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>

// The transient bar at the bottom of the window. Screen states call show(); the window's one
// SnackBar host draws the current message. Messages wait their turn, each for its duration.
// Reached from QML as the SnackBars singleton.
class SnackBarService : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SnackBars)
  QML_SINGLETON
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool showing READ showing NOTIFY changed)
  // "plain", "success" (drawn on green) or "failure" (on red)
  Q_PROPERTY(QString tone READ toneName NOTIFY changed)
public:
  enum class Tone { plain, success, failure };

  static constexpr std::chrono::milliseconds defaultDuration{4000};

  // No default argument: QML would then build its own instance instead of calling create().
  explicit SnackBarService(QObject *parent);
  static SnackBarService *create(QQmlEngine *qml, QJSEngine *js);

  QString text() const { return m_text; }
  bool showing() const { return m_showing; }
  Tone tone() const { return m_tone; }
  QString toneName() const;

  void show(const QString &message, std::chrono::milliseconds duration = defaultDuration, Tone tone = Tone::plain);
  // Ends the current message early; the next waiting one follows.
  Q_INVOKABLE void dismiss();
  // Takes `message` off, shown or waiting: what it said is no longer true.
  void retract(const QString &message);

Q_SIGNALS:
  void changed();

private:
  struct Item {
    QString text;
    std::chrono::milliseconds duration;
    Tone tone;
  };
  void next();

  std::deque<Item> m_waiting;
  QString m_text;
  Tone m_tone = Tone::plain;
  bool m_showing = false;
  QTimer m_timer;
};

extern const Provider<SnackBarService> snackBarProvider;
