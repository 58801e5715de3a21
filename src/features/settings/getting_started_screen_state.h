#pragma once

#include "screen_state.h"

#include <qcoro/qcorotask.h>

#include <QVariantList>

// The administrators' fixed first-run guide: nine set-up steps, who controls what, and the
// button that marks the guide as seen for the signed-in user and goes to the dashboard.
class GettingStartedScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // {number, title, icon, body, last}
  Q_PROPERTY(QVariantList steps READ steps CONSTANT)
  // {role, tone ("purple", "blue", "teal"), icon, text}
  Q_PROPERTY(QVariantList permissions READ permissions CONSTANT)
public:
  explicit GettingStartedScreenState(QObject *parent = nullptr) : ScreenState(parent) {}

  static QVariantList steps();
  static QVariantList permissions();

  // "Got it — Go to Dashboard".
  Q_INVOKABLE void finish();

private:
  QCoro::Task<> finishTask();
};
