#pragma once

#include <QObject>

#include <memory>

class QPalette;

// Whether the desktop asks for dark windows, kept current while the program runs.
// This base reads the application palette (a dark window colour means dark) and re-reads it on
// every palette change; a platform may know better and override readDark.
class SystemTheme : public QObject {
  Q_OBJECT
public:
  SystemTheme();
  ~SystemTheme() override = default;

  bool dark() const { return m_dark; }
  static bool paletteIsDark(const QPalette &palette);

  // Reads the desktop's setting again.
  void refresh();

Q_SIGNALS:
  void darkChanged();

protected:
  virtual bool readDark() const;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool m_dark = false;
  bool m_started = false;
};

// This platform's source (the personalisation setting on Windows, the palette elsewhere).
std::unique_ptr<SystemTheme> makeSystemTheme();
