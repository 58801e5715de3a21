#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class ThemeModeNotifier;

// The theme mode as views see it, reached from QML as the AppTheme singleton.
class AppTheme : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppTheme)
  QML_SINGLETON
  Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
  Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
  Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
public:
  explicit AppTheme(ThemeModeNotifier &notifier, QObject *parent = nullptr);
  static AppTheme *create(QQmlEngine *qml, QJSEngine *js);

  QString mode() const;
  bool dark() const;
  QString iconFamily() const;

  // "system", "light" or "dark"; any other text changes nothing.
  Q_INVOKABLE void setThemeMode(const QString &mode);
  // The shade of `tone` that text reads in (4.5:1) on each of `surfaces` and on the tone's own
  // tints of up to `tint` over them (Theme.ink): lighter for dark surfaces, darker for light ones.
  Q_INVOKABLE QColor readable(const QColor &tone, const QVariantList &surfaces, double tint, bool lighter) const;
  // `ink` at `alpha`, or as much more opaque as it takes to read (4.5:1) on `surface`.
  Q_INVOKABLE QColor dimmed(const QColor &ink, double alpha, const QColor &surface) const;

Q_SIGNALS:
  void modeChanged();
  void darkChanged();

private:
  QPointer<ThemeModeNotifier> m_notifier;
  mutable QHash<QString, QColor> m_shades;
};
