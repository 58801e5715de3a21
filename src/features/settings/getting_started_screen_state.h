#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QQmlEngine>
#include <QString>

// One numbered step of the guide's timeline; the last one draws no line below it.
struct GuideStep {
  Q_GADGET
  QML_VALUE_TYPE(guideStep)
  Q_PROPERTY(int number MEMBER number)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString body MEMBER body)
  Q_PROPERTY(bool last MEMBER last)
public:
  int number = 0;
  QString title;
  QString icon;
  QString body;
  bool last = false;
  bool operator==(const GuideStep &) const = default;
};

// Who controls what: a role's chip (its tone "purple", "blue" or "teal") and what it may do.
struct GuidePermission {
  Q_GADGET
  QML_VALUE_TYPE(guidePermission)
  Q_PROPERTY(QString role MEMBER role)
  Q_PROPERTY(QString tone MEMBER tone)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString text MEMBER text)
public:
  QString role;
  QString tone;
  QString icon;
  QString text;
  bool operator==(const GuidePermission &) const = default;
};

// The administrators' fixed first-run guide: nine set-up steps, who controls what, and the
// button that marks the guide as seen for the signed-in user and goes to the dashboard.
class GettingStartedScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QList<GuideStep> steps READ steps CONSTANT)
  Q_PROPERTY(QList<GuidePermission> permissions READ permissions CONSTANT)
public:
  explicit GettingStartedScreenState(QObject *parent = nullptr) : ScreenState(parent) {}

  static QList<GuideStep> steps();
  static QList<GuidePermission> permissions();

  // "Got it — Go to Dashboard".
  Q_INVOKABLE void finish();

private:
  QCoro::Task<> finishTask();
};
