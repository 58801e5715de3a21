#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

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

Q_SIGNALS:
  void modeChanged();
  void darkChanged();

private:
  QPointer<ThemeModeNotifier> m_notifier;
};
