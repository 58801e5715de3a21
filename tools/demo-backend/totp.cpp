/*
 * Computes and checks time-based one-time codes with its own SHA-1 and HMAC. A code is made by
 * decoding the base32 secret, running HMAC over the 30-second step number and cutting six digits
 * out of the result. totpMatches repeats that for three adjacent steps.
 */
#include "totp.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// n must be 1 to 31, since a shift by 32 is undefined; the callers here use 1, 5 and 30.
uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

std::array<uint8_t, 20> sha1(const Bytes &message) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  Bytes m = message;
  const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
  // Pads to whole 64-byte blocks, with the last 8 bytes holding the original bit length, high byte
  // first. A 72-byte message grows to 128.
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<uint8_t>(bits >> (i * 8)));
  for (size_t chunk = 0; chunk < m.size(); chunk += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(m[chunk + 4 * i]) << 24 | uint32_t(m[chunk + 4 * i + 1]) << 16 | uint32_t(m[chunk + 4 * i + 2]) << 8 |
             uint32_t(m[chunk + 4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20)
        f = (b & c) | (~b & d), k = 0x5A827999;
      else if (i < 40)
        f = b ^ c ^ d, k = 0x6ED9EBA1;
      else if (i < 60)
        f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      else
        f = b ^ c ^ d, k = 0xCA62C1D6;
      const uint32_t t = rotl(a, 5) + f + e + k + w[i];
      // Shifted from e back to a so that each variable takes its neighbour's old value; t has to
      // be computed beforehand.
      e = d, d = c, c = rotl(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::array<uint8_t, 20> out{};
  for (int i = 0; i < 20; ++i) out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

std::array<uint8_t, 20> hmacSha1(Bytes key, const Bytes &message) {
  // HMAC needs a key of exactly one 64-byte block: longer keys are hashed first, then all are
  // filled up with zeros.
  if (key.size() > 64) {
    const auto k = sha1(key);
    key.assign(k.begin(), k.end());
  }
  key.resize(64, 0);
  Bytes inner, outer;
  for (uint8_t b : key) inner.push_back(b ^ 0x36), outer.push_back(b ^ 0x5c);
  inner.insert(inner.end(), message.begin(), message.end());
  const auto ih = sha1(inner);
  outer.insert(outer.end(), ih.begin(), ih.end());
  return sha1(outer);
}

Bytes base32Decode(const std::string &s) {
  Bytes out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char ch : s) {
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      v = ch - 'a';
    else if (ch >= '2' && ch <= '7')
      v = ch - '2' + 26;
    else
      continue;  // padding and blanks
    buffer = (buffer << 5) | static_cast<uint32_t>(v);
    bits += 5;
    if (bits >= 8) {
      // The cast keeps just the eight bits due. "MZ" gives 12 and 25, so buffer is 409 with 10
      // bits, and 409 >> 2 yields 102; the two bits left over at the end are dropped.
      out.push_back(static_cast<uint8_t>(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  return out;
}

}  // namespace

std::string totpCode(const std::string &base32Secret, std::time_t at) {
  uint64_t counter = static_cast<uint64_t>(at) / 30;
  Bytes msg(8);
  // The step number goes in as eight bytes, high byte first, so the loop fills from the end.
  for (int i = 7; i >= 0; --i, counter >>= 8) msg[static_cast<size_t>(i)] = static_cast<uint8_t>(counter);
  const auto mac = hmacSha1(base32Decode(base32Secret), msg);
  // The offset is at most 15, so the four bytes read end by index 18 of 20. Masking the top bit
  // keeps the number within 31 bits.
  const int offset = mac[19] & 0x0f;
  const uint32_t bin = (uint32_t(mac[offset] & 0x7f) << 24) | (uint32_t(mac[offset + 1]) << 16) | (uint32_t(mac[offset + 2]) << 8) |
                       uint32_t(mac[offset + 3]);
  char buf[8];
  // Leading zeros matter because codes are compared as text: 4213 must become "004213".
  std::snprintf(buf, sizeof buf, "%06u", bin % 1000000);
  return buf;
}

bool totpMatches(const std::string &base32Secret, const std::string &code, std::time_t now) {
  // With now at 90, the times tried are 60, 90 and 120, which are steps 2, 3 and 4.
  for (int step = -1; step <= 1; ++step)
    if (totpCode(base32Secret, now + step * 30) == code) return true;
  return false;
}
