#include "demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Table-driven CRC-32 in the reflected form, low bit first. The table is built once, on the first
// call; the starting value and the final inversion are both part of the checksum PNG readers
// expect.
uint32_t crc32(const std::string &bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG uses for its numbers and zlib for its trailing
// checksum.
void put32(std::string &out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, while the CRC covers the four type letters as well.
void chunk(std::string &png, const char *type, const std::string &data) {
  put32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, crc32(body));
}

// A plain picture of an identity card, so the KYC sheet and the customer pages have a photo to show. Uncompressed PNG.
std::string idCardPng(const std::string &seed) {
  const int w = 320, h = 200;
  const uint32_t hash = crc32(seed);
  // The remainders keep the channels within 20-79, 90-169 and 60-179, so the header band varies by
  // seed without reaching black or white.
  const uint8_t band[3] = {static_cast<uint8_t>(20 + hash % 60), static_cast<uint8_t>(90 + (hash >> 8) % 80),
                           static_cast<uint8_t>(60 + (hash >> 16) % 120)};
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each PNG row starts with a filter byte, 0 for none. A row is thus 1 + 320 * 3 = 961 bytes,
    // and raw ends up at 192200.
    raw += '\0';
    for (int x = 0; x < w; ++x) {
      uint8_t c[3] = {246, 241, 228};
      const int dx = x - 65, dy = y - 95;
      if (y < 34)
        c[0] = band[0], c[1] = band[1], c[2] = band[2];
      else if (x >= 20 && x < 110 && y >= 52 && y < 172) {
        c[0] = c[1] = c[2] = 200;
        // A head of radius 22 around (65, 95), and shoulders that widen downwards: at y = 126 they
        // reach 11 pixels either side. The y > 125 test also stops the squared term from mirroring
        // the shoulders above y = 118.
        if (dx * dx + dy * dy < 22 * 22 || (y > 125 && dx * dx < (y - 118) * (y - 118) * 2)) c[0] = 96, c[1] = 74, c[2] = 60;
      } else if (x >= 130 && ((y >= 64 && y < 70 && x < 290) || (y >= 86 && y < 92 && x < 260) || (y >= 108 && y < 114 && x < 280) ||
                              (y >= 130 && y < 136 && x < 230) || (y >= 152 && y < 158 && x < 250 + static_cast<int>(hash % 40))))
        c[0] = c[1] = c[2] = 70;
      if (y >= h - 8) c[0] = 0, c[1] = 120, c[2] = 60;
      raw.append(reinterpret_cast<const char *>(c), 3);
    }
  }
  std::string z = "\x78\x01";
  // Stored deflate blocks hold at most 65535 bytes, so 192200 bytes take three: two full ones and
  // one of 61130. Only the last has the final flag set, and each length is followed by its
  // complement, low byte first.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF), z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF), z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
  }
  // Adler-32 of the uncompressed bytes, which closes the zlib stream; it must be taken over raw,
  // not z.
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
  put32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, w), put32(ihdr, h);
  // Eight bits per channel, RGB, no interlacing. The explicit length 5 keeps the zero bytes, which
  // would otherwise end the string early.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

constexpr double kPi = 3.14159265358979323846;

// A short voice-like tone for the sample voice messages: 8 kHz mono PCM, `seconds` long.
std::string toneWav(const std::string &seed, int seconds) {
  // Clamped to 1-45 seconds, so zero or negative durations still give a playable second and the
  // samples never exceed 720000 bytes.
  const int rate = 8000, n = rate * std::max(1, std::min(seconds, 45));
  const double base = 180 + crc32(seed) % 120;
  std::string pcm;
  pcm.reserve(size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    // syllables: the loudness rises and falls four times a second
    const double envelope = 0.5 - 0.5 * std::cos(2 * kPi * 4 * t);
    const double v = envelope * (0.6 * std::sin(2 * kPi * base * t) + 0.3 * std::sin(2 * kPi * base * 2.02 * t));
    // The two sines sum to at most 0.9, so samples stay within 8100 either way and fit in 16 bits.
    const auto s = static_cast<int16_t>(v * 9000);
    pcm += static_cast<char>(s & 0xFF), pcm += static_cast<char>((s >> 8) & 0xFF);
  }
  auto le32 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  // WAV numbers are little-endian, unlike PNG's. The 36 is the header that follows the RIFF size
  // field: 4 for WAVE, 24 for the format chunk and 8 for the data chunk's heading.
  std::string wav = "RIFF" + le32(uint32_t(36 + pcm.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2) +
                    le16(2) + le16(16) + "data" + le32(uint32_t(pcm.size()));
  return wav + pcm;
}

// Goes by the suffix alone, case-sensitively; any other name is reported as JPEG.
const char *contentType(const std::string &name) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".m4a") == 0) return "audio/mp4";
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) return "audio/wav";
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) return "image/png";
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gif") == 0) return "image/gif";
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".webp") == 0) return "image/webp";
  return "image/jpeg";
}

DemoRoutes uploadsRoutes("uploads", [](Demo &demo) {
  // File names are the server's own; the pattern admits no path separators and no leading dot.
  demo.server.Get(R"(/uploads/(logos|kyc|chat)/([A-Za-z0-9_-][A-Za-z0-9._-]*))",
                  [&demo](const httplib::Request &req, httplib::Response &res) {
                    std::lock_guard<std::mutex> g(demo.lock);
                    const std::string folder = req.matches[1], name = req.matches[2];
                    if (auto it = demo.uploads.find(folder + "/" + name); it != demo.uploads.end())
                      return res.set_content(it->second, contentType(name));
                    if (folder == "kyc" &&
                        (findById(demo.list("kyc_links"), name, "contact_id_photo") || findById(demo.list("customers"), name, "id_photo") ||
                         findById(demo.list("link_requests"), name, "contactIdPhoto")))
                      return res.set_content(idCardPng(name), "image/png");
                    // the sample conversations' pictures and voice messages are drawn here
                    if (folder == "chat" && name.rfind("sample-", 0) == 0) {
                      // A sample is drawn only if a message refers to it, and the field that
                      // matches decides between picture and sound. Otherwise the request falls
                      // through to the 404.
                      for (const auto &m : demo.list("messages")) {
                        if (text(m, "imagePath") == "chat/" + name) return res.set_content(idCardPng(name), "image/png");
                        if (text(m, "audioPath") == "chat/" + name)
                          return res.set_content(toneWav(name, int(number(m, "audioDuration").value_or(2))), "audio/wav");
                      }
                    }
                    fail(res, 404, "File not found");
                  });
});

}  // namespace
