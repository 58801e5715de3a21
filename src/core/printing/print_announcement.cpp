/*
 * Turns a print's outcome into at most one snack bar; cancellation is tested first because a
 * cancelled result also has printed set to false.
 */
#include "core/printing/print_announcement.h"

#include "core/screen/snack_bar_service.h"

void announcePrintResult(SnackBarService &bar, const PrintResult &result) {
  if (result.cancelled) return;
  if (result.printed)
    bar.show(QStringLiteral("Receipt printed"), SnackBarService::defaultDuration, SnackBarService::Tone::success);
  else
    bar.show(result.error.value_or(QStringLiteral("Print failed")), SnackBarService::defaultDuration, SnackBarService::Tone::failure);
}
