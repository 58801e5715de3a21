#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

inline constexpr int receiptLogoWidth = 180;
inline constexpr int receiptLogoHeight = 180;

// The logo that heads a receipt: decoded from whatever image format the bytes hold, scaled to 180
// dots wide, or to 180 dots tall where that is the tighter bound, on white, in grey (luma
// 0.299 R + 0.587 G + 0.114 B). None for data no decoder knows.
std::optional<QImage> prepareReceiptLogo(const QByteArray &bytes);
