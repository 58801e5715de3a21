#pragma once

#include "models/my_shop.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// What a shop holds in one currency at one of its agencies: the first link of that organization,
// its first balance of that currency; 0 when there is no agency chosen, no such link or no such balance.
double linkBalance(const QList<MerchantOrgLink> &links, const std::optional<QString> &organizationId, const QString &currency);

// The shop's agencies as drop-down choices: {id, name} per link, in the server's order.
QVariantList agencyChoicesOf(const QList<MerchantOrgLink> &links);

// The agency a reloaded form keeps: the one chosen while it is still one of the shop's, else the
// first; none when the shop has no agency.
std::optional<QString> keptAgency(const QList<MerchantOrgLink> &links, const std::optional<QString> &chosen);

// The refusal of a payment larger than what the agency holds for the shop; an equal amount passes.
std::optional<QString> insufficientBalance(double amount, double available, const QString &currency);
