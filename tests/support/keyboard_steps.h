#pragma once

// The keyboard tests' steps: a form typed from the keyboard alone in a window against the demo
// backend, every request passing through a recording proxy, so a test sees exactly which writes
// its keys caused.
#include "demo_session.h"
#include "fake_backend.h"
#include "focus_ring.h"
#include "page_host.h"

#include <httplib.h>

#include <QtTest>

namespace keyboard_steps {

// The demo backend behind a proxy that keeps every request it passes on.
struct RecordedDemo {
  DemoSession session;
  FakeBackend proxy;

  bool start(const QString &userId) {
    proxy.otherwise([this](const FakeBackend::Request &r) {
      httplib::Client client("127.0.0.1", session.port);
      httplib::Request out;
      out.method = r.method;
      out.path = r.target;
      for (const auto &[name, value] : r.headers)
        if (name == "Authorization" || name == "Content-Type") out.headers.emplace(name, value);
      out.body = r.body;
      const auto res = client.send(out);
      if (!res) return FakeBackend::Reply{502, "{}"};
      return FakeBackend::Reply{res->status, res->body, res->get_header_value("Content-Type")};
    });
    session.through = proxy.serverBase();
    return session.start(userId);
  }
  // Every request that is not a read.
  std::vector<FakeBackend::Request> writes() const {
    std::vector<FakeBackend::Request> out;
    for (const auto &r : proxy.requests())
      if (r.method != "GET") out.push_back(r);
    return out;
  }
};

inline QString focusName(PageHost &host) {
  QQuickItem *f = host.win()->activeFocusItem();
  return f ? f->objectName() : QString();
}

// A key held down past the repeat delay, as the window system reports it: one press, its
// repeats (presses marked as repeated), one release.
inline void hold(QWindow *window, Qt::Key key) {
  qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::processEvents();
  for (int i = 0; i < 4; ++i) {
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QCoreApplication::processEvents();
  }
  qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::processEvents();
}

// The dialog or sheet that shows `item`, or null.
inline QObject *popupAround(PageHost &host, QQuickItem *item) {
  if (!item) return nullptr;
  // a page's popups hang on the page, the window's on the window
  QList<QObject *> objects = host.win()->findChildren<QObject *>();
  if (host.page) objects += host.page->findChildren<QObject *>();
  for (QObject *o : objects) {
    if (!o->inherits("QQuickPopup")) continue;
    // a popup's own item holds its content, header and footer
    auto *content = o->property("contentItem").value<QQuickItem *>();
    QQuickItem *own = content ? content->parentItem() : nullptr;
    if (own && own->isAncestorOf(item)) return o;
  }
  return nullptr;
}

// The dialog or sheet holding an item named `name` has finished opening.
inline bool openedAround(PageHost &host, const QString &name) {
  return QTest::qWaitFor(
      [&] {
        QObject *popup = popupAround(host, findUsable(host.win()->contentItem(), name));
        return popup && popup->property("opened").toBool();
      },
      5000);
}

// Runs one step of a row; false (with why in `why`) when it fails.
//   click NAME · key NAME (Tab, Return, Space, Right, ...) · hold NAME (held past its repeat delay) ·
//   double NAME (pressed twice at once) · type TEXT (into the focus) · focus NAME (the focus is
//   there) · wait NAME (it shows) · opened NAME (its dialog or sheet has opened) · closing NAME (it
//   has begun to close) · again KEY (pressed as a dialog or sheet fades out) · absent NAME (no dialog or sheet shows, nor it) · tabTo NAME
//   (Tab until the focus is there) · ringed NAME (the focus is there, its ring showing whole)
inline bool step(PageHost &host, const QString &line, QString &why) {
  const QString verb = line.section(QLatin1Char(' '), 0, 0);
  const QString arg = line.section(QLatin1Char(' '), 1);
  static const QHash<QString, Qt::Key> keys = {{"Tab", Qt::Key_Tab},      {"Backtab", Qt::Key_Backtab}, {"Return", Qt::Key_Return},
                                               {"Enter", Qt::Key_Enter},  {"Space", Qt::Key_Space},     {"Right", Qt::Key_Right},
                                               {"Left", Qt::Key_Left},    {"Down", Qt::Key_Down},       {"Up", Qt::Key_Up},
                                               {"Escape", Qt::Key_Escape}};
  if (verb == QLatin1String("click")) {
    if (host.click(arg)) return true;
    why = "could not click " + arg;
    return false;
  }
  if (verb == QLatin1String("key") || verb == QLatin1String("hold") || verb == QLatin1String("double")) {
    if (!keys.contains(arg)) {
      why = "no key " + arg;
      return false;
    }
    if (verb == QLatin1String("hold")) {
      hold(host.win(), keys.value(arg));
      return true;
    }
    for (int i = verb == QLatin1String("double") ? 2 : 1; i > 0; --i)
      host.press(arg == QLatin1String("Backtab") ? Qt::Key_Tab : keys.value(arg),
                 arg == QLatin1String("Backtab") ? Qt::ShiftModifier : Qt::NoModifier);
    return true;
  }
  if (verb == QLatin1String("closing")) {
    // the dialog or sheet around it has begun to close (or is gone)
    if (QTest::qWaitFor(
            [&] {
              // shown, busy or not
              QQuickItem *item = host.page ? host.page->findChild<QQuickItem *>(arg) : nullptr;
              QObject *popup = popupAround(host, item);
              return !popup || !popup->property("opened").toBool();
            },
            10000))
      return true;
    why = arg + " stays open";
    return false;
  }
  if (verb == QLatin1String("again")) {
    // pressed once more as a dialog or sheet fades out: at once, and again should the keyboard
    // come back to the page before it has gone
    bool pressed = false;
    (void)QTest::qWaitFor(
        [&] {
          if (!PageHost::popupShown(host.page.get()) && !PageHost::popupShown(host.win())) return true;
          QQuickItem *f = host.win()->activeFocusItem();
          const bool onPage = f && f != host.win()->contentItem() && !popupAround(host, f);
          if (!pressed || onPage) {
            host.press(keys.value(arg));
            pressed = true;
          }
          return onPage;
        },
        5000);
    return true;
  }
  if (verb == QLatin1String("absent")) {
    // every dialog and sheet has gone, and this one did not come back
    if (QTest::qWaitFor([&] { return !PageHost::popupShown(host.page.get()) && !PageHost::popupShown(host.win()); }, 5000) &&
        !findUsable(host.win()->contentItem(), arg))
      return true;
    why = arg + " shows";
    return false;
  }
  if (verb == QLatin1String("opened")) {
    if (openedAround(host, arg)) return true;
    why = arg + " is in no open dialog or sheet";
    return false;
  }
  if (verb == QLatin1String("type")) {
    for (const QChar c : arg) QTest::sendKeyEvent(QTest::Click, host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    return true;
  }
  if (verb == QLatin1String("focus") || verb == QLatin1String("tabTo")) {
    for (int i = 0; i < 20; ++i) {
      if (QTest::qWaitFor([&] { return focusName(host) == arg; }, verb == QLatin1String("focus") ? 3000 : 50)) return true;
      if (verb == QLatin1String("focus")) break;
      host.press(Qt::Key_Tab);
    }
    why = QStringLiteral("the focus is on \"%1\", not on %2").arg(focusName(host), arg);
    return false;
  }
  if (verb == QLatin1String("ringed")) {
    if (!QTest::qWaitFor([&] { return focusName(host) == arg && shownFocusRing(host.win()); }, 3000)) {
      QQuickItem *f = host.win()->activeFocusItem();
      why = QStringLiteral("the focus is on \"%1\" (focus reason %3), no ring round %2")
                .arg(focusName(host), arg, f ? f->property("focusReason").toString() : QString());
      return false;
    }
    // once the view has scrolled it in
    QQuickItem *cut = nullptr;
    if (QTest::qWaitFor(
            [&] {
              QQuickItem *ring = shownFocusRing(host.win());
              cut = ring ? clipCutting(ring) : nullptr;
              return ring && !cut;
            },
            1000))
      return true;
    why = cut ? QStringLiteral("the ring round %1 is cut by %2 \"%3\"").arg(arg, cut->metaObject()->className(), cut->objectName())
              : QStringLiteral("the ring round %1 went").arg(arg);
    return false;
  }
  if (verb == QLatin1String("wait")) {
    if (host.waitFor(arg, nullptr, 10000)) return true;
    why = arg + " never showed";
    return false;
  }
  why = "no step " + line;
  return false;
}

// Opens "Screen?name=value&..." with those properties.
inline QQuickItem *openScreen(PageHost &host, ProviderContainer &container, const QString &screen) {
  QVariantMap props;
  for (const QString &pair : screen.section(QLatin1Char('?'), 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
    props.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
  return host.open(container, screen.section(QLatin1Char('?'), 0, 0), props);
}

inline QString describe(const std::vector<FakeBackend::Request> &requests) {
  QStringList out;
  for (const auto &r : requests) out << QString::fromStdString(r.method + " " + r.path + " " + r.body);
  return out.join(QLatin1Char('\n'));
}

// What is wrong with `writes` for a row whose one write is `write` ("METHOD /path", or empty for
// any) with a body holding the keys of `body` (JSON); empty when nothing is.
inline QString oneWriteWrong(const std::vector<FakeBackend::Request> &writes, const QString &write, const QString &body) {
  if (writes.size() != 1) return describe(writes);
  const QString made = QString::fromStdString(writes[0].method + " " + writes[0].path);
  if (!write.isEmpty() && made != write) return made;
  const Json sent = writes[0].json();
  const Json expected = Json::parse(body.toStdString());
  for (const auto &[key, value] : expected.items())
    if (!sent.contains(key) || sent[key] != value) return QString::fromStdString(key + ": " + sent.dump());
  return {};
}

}  // namespace keyboard_steps
