// Base64, the icons' data URLs and the manifest.

#include "platform/web/PageInstall.h"

#include <cstdio>

namespace daltrove {

namespace {

// The sizes the manifest offers; a home screen takes the one nearest its own.
constexpr int ManifestSizes[] = {48, 128, 256};

// The text as a JSON string's contents.
std::string JsonEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The cast keeps bytes from 0x80 up, negative where char is signed, from passing for control
      // characters; UTF-8 goes through unchanged.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string Base64(const uint8_t* bytes, size_t size) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < size; i += 3) {
    // Three bytes make 24 bits, read out as four digits of six bits. Missing bytes count as zero
    // and their digits become '=': the single byte 0x4D gives "TQ==".
    uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < size) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < size) group |= bytes[i + 2];
    out += Digits[(group >> 18) & 63];
    out += Digits[(group >> 12) & 63];
    out += i + 1 < size ? Digits[(group >> 6) & 63] : '=';
    out += i + 2 < size ? Digits[group & 63] : '=';
  }
  return out;
}

std::string IconUrl(int pixels) {
  // Only an exact size matches; nothing is scaled.
  for (size_t i = 0; i < PageIconCount; ++i) {
    if (PageIcons[i].pixels == pixels)
      return "data:image/png;base64," + Base64(PageIcons[i].png, PageIcons[i].bytes);
  }
  return "";
}

std::string ManifestJson(std::string_view pageUrl) {
  std::string json =
      "{\"name\":\"Daltrove\",\"short_name\":\"Daltrove\","
      "\"description\":\"Converts values between imperial and metric units\","
      "\"start_url\":\"" +
      JsonEscaped(pageUrl) +
      "\",\"display\":\"standalone\",\"orientation\":\"any\","
      "\"background_color\":\"#111111\",\"theme_color\":\"#000000\",\"icons\":[";
  bool first = true;
  for (int pixels : ManifestSizes) {
    std::string url = IconUrl(pixels);
    // A size that is not built in is skipped before the comma is written, so the list stays valid
    // JSON, even when it ends up empty.
    if (url.empty()) continue;
    std::string size = std::to_string(pixels);
    if (!first) json += ',';
    first = false;
    // The URL needs no escaping, being a fixed prefix and base64 digits.
    json += "{\"src\":\"" + url + "\",\"sizes\":\"" + size + "x" + size +
            "\",\"type\":\"image/png\",\"purpose\":\"any\"}";
  }
  json += "]}";
  return json;
}

std::string ManifestUrl(std::string_view pageUrl) {
  std::string json = ManifestJson(pageUrl);
  // Base64 hides the JSON's quotes and the '#' of its colours, which would otherwise start the
  // URL's fragment. The icons inside are thus encoded twice, each pass adding about a third.
  return "data:application/manifest+json;base64," +
         Base64(reinterpret_cast<const uint8_t*>(json.data()), json.size());
}

}  // namespace daltrove
