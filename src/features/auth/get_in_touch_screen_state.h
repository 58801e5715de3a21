#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QUrl>
#include <QVariantList>

// The contact page: three ways to reach the operator, each opened by the system's default handler.
class GetInTouchScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // {icon, title, subtitle} per row, top to bottom
  Q_PROPERTY(QVariantList contacts READ contacts CONSTANT)
public:
  static constexpr const char *openFailedText = "Couldn't open that — nothing installed to handle it?";

  explicit GetInTouchScreenState(QObject *parent = nullptr);

  QVariantList contacts() const;
  // The address a row opens.
  QUrl linkOf(int index) const;
  Q_INVOKABLE void openLink(int index);

private:
  struct Contact {
    QString icon;
    QString title;
    QString subtitle;
    QUrl link;
  };
  QCoro::Task<> openLink(QUrl url);

  QList<Contact> m_contacts;
};
