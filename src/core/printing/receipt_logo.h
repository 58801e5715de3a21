#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// The logo that heads a receipt: decoded from whatever image format the bytes hold, 180 dots
// wide, on white, in grey (luma 0.299 R + 0.587 G + 0.114 B). None for data no decoder knows.
std::optional<QImage> prepareReceiptLogo(const QByteArray &bytes);

inline constexpr int receiptLogoWidth = 180;
