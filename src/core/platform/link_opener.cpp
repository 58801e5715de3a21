/*
 * Passes the address to QDesktopServices and completes without suspending, with that call's result
 * as the answer.
 */
#include "core/platform/link_opener.h"

#include <QDesktopServices>

QCoro::Task<bool> DesktopLinkOpener::open(QUrl url) { co_return QDesktopServices::openUrl(url); }

const Provider<LinkOpener> linkOpenerProvider{
    "linkOpenerProvider", [](ProviderContainer &) -> std::unique_ptr<LinkOpener> { return std::make_unique<DesktopLinkOpener>(); }};
