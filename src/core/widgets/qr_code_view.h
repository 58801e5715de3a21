#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

// A QR code drawn from its modules: black on a white ground with a white margin. The text never
// leaves this item (no image address, no cache, no file), so it may carry a secret.
// Error correction L, the smallest version that holds the text.
class QrCodeView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  // the white border around the code, in modules
  Q_PROPERTY(int margin READ margin WRITE setMargin NOTIFY marginChanged)
  // false while the text is empty or too long for any QR version
  Q_PROPERTY(bool valid READ valid NOTIFY textChanged)
public:
  explicit QrCodeView(QQuickItem *parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString &text);
  int margin() const { return m_margin; }
  void setMargin(int m);
  bool valid() const { return m_size > 0; }

  void paint(QPainter *painter) override;

  // Whether the text makes a code (not empty, not too long for any version).
  static bool encodable(const QString &text);
  // The code as a square image of `pixels` (for the view and for tests).
  static QImage render(const QString &text, int pixels, int margin);

Q_SIGNALS:
  void textChanged();
  void marginChanged();

private:
  QString m_text;
  int m_margin = 2;
  int m_size = 0;               // modules a side, 0 when there is no code
  std::vector<bool> m_modules;  // row by row
};
