#pragma once

#include <QByteArray>
#include <QImage>

// Past this many pixels a picture is decoded only where its format decodes it scaled down (JPEG): a 136 KB PNG of 5,600 x 5,600 pixels
// would otherwise take 125 MB to decode, and more to show. Twice a 12-megapixel photo's.
constexpr qint64 maxDecodedPixels = 4096LL * 4096;
// And no decoding allocates more than this, whatever the pixel format (a 16-bit PNG takes 8 bytes a pixel).
constexpr int maxDecodedMegabytes = 128;

// Sets the allocation limit above for every image read in the process (Qt's own readers too:
// QML's Image, the icons). Qt keeps one limit for the whole process, so it is set once, at start;
// readBoundedImage sets it too for a program that did not.
void limitImageAllocation();

// A picture from the server (a logo, a KYC photo, a chat image), decoded at a bounded cost: within
// `maxSide` on its longer side when that is given (0: its own size), and a null image for one
// the bounds above refuse, as for one that is no picture.
QImage readBoundedImage(const QByteArray &bytes, int maxSide = 0);
