#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The row under a paged list: shown only when there is more than one whole page.
class PagerRowState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
  Q_PROPERTY(double pages READ pages WRITE setPages NOTIFY changed)
  Q_PROPERTY(int wholePages READ wholePages NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
  Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
public:
  using QObject::QObject;

  int page() const { return m_page; }
  double pages() const { return m_pages; }
  void setPage(int p);
  void setPages(double p);

  // The page count cut to a whole number; nothing readable counts as 1.
  static int wholePagesOf(double pages);
  int wholePages() const { return wholePagesOf(m_pages); }
  bool shown() const { return wholePages() > 1; }
  // "Page 2 of 5"
  QString text() const;
  bool canPrevious() const { return m_page > 1; }
  bool canNext() const { return m_page < wholePages(); }

Q_SIGNALS:
  void changed();

private:
  int m_page = 1;
  double m_pages = 1;
};
