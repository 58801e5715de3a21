/*
 * Shows queued messages one after another. show() appends to the queue and next() takes from its
 * front, called when nothing is showing, when the timer runs out or on dismiss(). Text, tone and
 * the showing flag change only in next().
 */
#include "core/screen/snack_bar_service.h"

#include "core/di/qml_container.h"

#include <stdexcept>

SnackBarService::SnackBarService(QObject *parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &SnackBarService::next);
}

SnackBarService *SnackBarService::create(QQmlEngine *qml, QJSEngine *js) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  SnackBarService *s = &c->read(snackBarProvider);
  // the container owns it, not the engine
  js->setObjectOwnership(s, QJSEngine::CppOwnership);
  return s;
}

QString SnackBarService::toneName() const {
  switch (m_tone) {
  case Tone::success:
    return QStringLiteral("success");
  case Tone::failure:
    return QStringLiteral("failure");
  case Tone::plain:
    break;
  }
  return QStringLiteral("plain");
}

void SnackBarService::show(const QString &message, std::chrono::milliseconds duration, Tone tone) {
  // A duration of zero or less becomes the default of 4000 ms.
  m_waiting.push_back({message, duration.count() > 0 ? duration : defaultDuration, tone});
  if (!m_showing) next();
}

void SnackBarService::dismiss() {
  if (!m_showing) return;
  m_timer.stop();
  next();
}

void SnackBarService::retract(const QString &message) {
  // The waiting ones go first: dismiss() moves on to the next in line, which could otherwise be
  // the same text again.
  std::erase_if(m_waiting, [&message](const Item &i) { return i.text == message; });
  if (m_showing && m_text == message) dismiss();
}

void SnackBarService::next() {
  if (m_waiting.empty()) {
    if (!m_showing) return;
    // Only the flag falls; text and tone keep the last message's values.
    m_showing = false;
    Q_EMIT changed();
    return;
  }
  // Copied, because pop_front() destroys the element that front() refers to.
  Item item = m_waiting.front();
  m_waiting.pop_front();
  m_text = item.text;
  m_tone = item.tone;
  m_showing = true;
  m_timer.start(item.duration);
  Q_EMIT changed();
}

const Provider<SnackBarService> snackBarProvider{"snackBarProvider",
                                                 [](ProviderContainer &) { return std::make_unique<SnackBarService>(nullptr); }};

#include "moc_snack_bar_service.cpp"
