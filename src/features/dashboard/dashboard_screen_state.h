#pragma once

#include "core/screen/viewer_screen_state.h"

#include <QUrl>

// "/dashboard": one page that shows the platform dashboard to the platform administrator, the
// shop dashboard to shops and the role dashboard to everybody else, following the session.
class DashboardScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl page READ page NOTIFY viewChanged)
public:
  explicit DashboardScreenState(QObject *parent = nullptr);

  QUrl page();
};
