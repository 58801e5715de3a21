#pragma once

#include <QObject>
#include <QQmlEngine>

class ProviderContainer;

// What views watch of the run, reached from QML as the App singleton.
class AppBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(QString serverBase READ serverBase CONSTANT)
public:
  explicit AppBridge(ProviderContainer &container, QObject *parent = nullptr);
  static AppBridge *create(QQmlEngine *qml, QJSEngine *js);

  ProviderContainer &container() { return m_container; }
  QString serverBase() const;

private:
  ProviderContainer &m_container;
};
