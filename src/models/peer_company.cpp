/*
 * Reads the server's JSON for sending money to another shop. Each fromJson checks for an object
 * first, then takes its fields through the rec helpers, so an error names the record or field
 * concerned.
 */
#include "models/peer_company.h"

#include "models/record_reader.h"

using namespace rec;

SharedAgency SharedAgency::fromJson(const Json &j) {
  object(j, "SharedAgency");
  return {.id = text(j, {"id"}), .name = text(j, {"name"})};
}

QVariantMap SharedAgency::toVariantMap() const { return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}; }

PeerCompany PeerCompany::fromJson(const Json &j) {
  object(j, "PeerCompany");
  // Throws when the id is missing, although no member of PeerCompany stores it.
  need(j, {"id"}, "PeerCompany.id");
  PeerCompany p{
      .name = text(j, {"name"}),
      .payId = text(j, {"payId"}),
      .verified = flag(j, {"verified"}),
      .sharedAgencies = listOf<SharedAgency>(j, {"sharedAgencies"}, "PeerCompany.sharedAgencies"),
  };
  // Runs once the whole list is parsed: an agency without an id disappears quietly, while an
  // element that is not an object has already thrown in listOf.
  p.sharedAgencies.removeIf([](const SharedAgency &a) { return a.id.isEmpty(); });
  return p;
}

SendMoneyResult SendMoneyResult::fromJson(const Json &j) {
  object(j, "SendMoneyResult");
  return {
      .referenceCode = text(j, {"referenceCode"}),
      .amount = num(j, {"amount"}),
      .fee = num(j, {"fee"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .recipientName = text(j, {"recipientName"}),
      .organizationName = text(j, {"organizationName"}),
  };
}
