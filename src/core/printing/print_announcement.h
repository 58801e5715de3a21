#pragma once

#include "core/printing/print_result.h"

class SnackBarService;

// What a page says after a print: nothing when no printer was chosen, "Receipt printed" on
// green, else the failure's text (or "Print failed") on red.
void announcePrintResult(SnackBarService &bar, const PrintResult &result);
