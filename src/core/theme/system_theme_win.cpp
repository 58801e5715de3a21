#include "core/theme/system_theme.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <cwchar>
#include <optional>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// AppsUseLightTheme: 0 asks for dark apps, 1 for light ones; older systems have no value.
std::optional<bool> appsUseDarkTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS rc = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                  L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return value == 0;
}

// Qt 6.4 keeps a light palette whatever the setting says, so read the setting itself and
// re-read it when Windows announces a colour-set change.
class WindowsSystemTheme : public SystemTheme, public QAbstractNativeEventFilter {
public:
  WindowsSystemTheme() {
    if (QCoreApplication *app = QCoreApplication::instance()) app->installNativeEventFilter(this);
  }
  ~WindowsSystemTheme() override {
    if (QCoreApplication *app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
    if (type != "windows_generic_MSG" || !message) return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_SETTINGCHANGE && msg->lParam &&
        std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"ImmersiveColorSet") == 0)
      refresh();
    return false;
  }

protected:
  bool readDark() const override {
    if (const auto d = appsUseDarkTheme()) return *d;
    return SystemTheme::readDark();
  }
};

}  // namespace

std::unique_ptr<SystemTheme> makeSystemTheme() {
  auto t = std::make_unique<WindowsSystemTheme>();
  t->refresh();
  return t;
}
