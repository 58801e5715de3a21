#pragma once

// The program's own pictures as decoded pixels (ARGB32 premultiplied), written from assets/images
// when the program is built (tools/asset-pixels), at full size and at the sizes the views ask by a
// sourceSize, so that showing one decodes nothing: the logo's decoding and its fresh megabyte were
// some 7 % of the sign-in page's start.
struct AssetPixels {
  const char *name;  // the file name under assets/images; one entry a size
  int width;
  int height;
  int bytesPerLine;
  const unsigned char *data;
};

extern const AssetPixels kAssetPixels[];
extern const int kAssetPixelsCount;
