#pragma once

#include "core/printing/esc_pos_builder.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads back the ESC/POS bytes the client sends (and nothing else): text lines with their
// styles and positions, bit-image bands, QR codes, feeds and the cut. Renders them as a
// picture of the paper. For tests and for looking at receipts.
struct DecodedSegment {
  int position = -1;  // the absolute dot it was placed at, or -1 for the line's alignment
  QString text;       // as ISO-8859-1
  TextStyle style;
};

struct DecodedItem {
  enum class Kind { line, band, qr, feed, cut };
  Kind kind = Kind::line;
  QList<DecodedSegment> segments;     // line
  TextAlign align = TextAlign::left;  // line, band, qr
  QImage band;                        // band: one 24-dot band, white and black
  int lineSpacing = -1;               // band: the spacing in force (-1 the printer's default)
  QByteArray qrData;                  // qr
  int qrModule = 0;
  char qrLevel = 0;   // 'L', 'M', 'Q', 'H'
  int feedLines = 0;  // feed
};

struct DecodedReceipt {
  QList<DecodedItem> items;
  // bytes the decoder does not know or that end early, and real-time commands inside data
  QStringList problems;

  // Each text line as it reads on paper: rows laid out by their positions (12 dots a
  // character), empty lines as "". Images, QR codes, feeds and the cut are left out.
  QStringList textLines() const;
  // The same lines with their styles, as "centre bold x2|Zarvo"; rows as "@0 plain|Amount @462 bold|SSP 1".
  QStringList styledLines() const;
  // Consecutive bands joined into one picture each (the logos).
  QList<QImage> images() const;
  QList<QByteArray> qrCodes() const;
  bool endsWithCut() const;
  // The paper, 576 dots wide.
  QImage render() const;
};

DecodedReceipt decodeEscPos(const QByteArray &bytes);
