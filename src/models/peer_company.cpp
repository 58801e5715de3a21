#include "peer_company.h"

#include "record_reader.h"

using namespace rec;

SharedAgency SharedAgency::fromJson(const Json &j) {
  object(j, "SharedAgency");
  return {.id = text(j, {"id"}), .name = text(j, {"name"})};
}

QVariantMap SharedAgency::toVariantMap() const { return Map().set("id", id).set("name", name).take(); }

PeerCompany PeerCompany::fromJson(const Json &j) {
  object(j, "PeerCompany");
  need(j, {"id"}, "PeerCompany.id");
  PeerCompany p{
      .name = text(j, {"name"}),
      .payId = text(j, {"payId"}),
      .verified = flag(j, {"verified"}),
      .sharedAgencies = listOf<SharedAgency>(j, {"sharedAgencies"}, "PeerCompany.sharedAgencies"),
  };
  p.sharedAgencies.removeIf([](const SharedAgency &a) { return a.id.isEmpty(); });
  return p;
}

QVariantMap PeerCompany::toVariantMap() const {
  return Map().set("name", name).set("payId", payId).set("verified", verified).set("sharedAgencies", sharedAgencies).take();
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

QVariantMap SendMoneyResult::toVariantMap() const {
  return Map()
      .set("referenceCode", referenceCode)
      .set("amount", amount)
      .set("fee", fee)
      .set("currency", currency)
      .set("recipientName", recipientName)
      .set("organizationName", organizationName)
      .take();
}
