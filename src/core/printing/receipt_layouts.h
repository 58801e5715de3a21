#pragma once

#include "core/printing/receipt_line.h"

#include "models/merchant_payment.h"
#include "models/merchant_withdrawal.h"
#include "models/transaction.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The four paper receipts, line by line. `logo` is the prepared logo, when one was obtained;
// `now` dates a record that carries no date of its own.

QList<ReceiptLine> transferReceiptLines(const QString &heading, const Transaction &transaction, const std::optional<QImage> &logo,
                                        const QDateTime &now);

// The merchant-payment receipt; a ticket payment ends with the code's QR instead of the notes.
QList<ReceiptLine> merchantReceiptLines(const QString &merchantName, const QString &organizationName, const MerchantPayment &payment,
                                        const std::optional<QImage> &logo, const QDateTime &now);

QList<ReceiptLine> withdrawalReceiptLines(const MerchantWithdrawal &withdrawal, const std::optional<QImage> &logo, const QDateTime &now);

// A shop's Pay ID under its QR code; the code holds the Pay ID unchanged.
QList<ReceiptLine> payIdLines(const QString &shopName, const QString &payId, const std::optional<QImage> &logo);
