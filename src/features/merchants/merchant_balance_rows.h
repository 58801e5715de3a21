#pragma once

#include "merchant.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Each balance of a shop as its card shows it: "USD 1,250.5", red when below 0. The business side's
// cards and the shop's own agency cards (HoldingCard) read the same rows.
QVariantList merchantBalanceRows(const QList<MerchantBalance> &balances);
// The row keys HoldingCard takes, which both lists of those cards offer.
QStringList holdingCardKeys();
