// What lets the page stand on a phone's home screen, inside the one file: the program's
// icon (the pictures the screenshots tool draws, docs/screens/icon-SIZE.png, built in) as
// data URLs for the favicon, and a web app manifest as a data URL that names them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace daltrove {

// One size of the icon, as its PNG file's bytes.
struct PageIcon {
  int pixels;          // width and height
  const uint8_t* png;  // the file
  size_t bytes;
};
extern const PageIcon PageIcons[];
extern const size_t PageIconCount;

// The bytes in base64, with padding.
std::string Base64(const uint8_t* bytes, size_t size);
// The icon of that size as a data URL of a PNG; empty when it is not built in.
std::string IconUrl(int pixels);
// The manifest's JSON for the page at pageUrl, which it starts at (a manifest in a data
// URL has no address of its own to be relative to): the name, the look, the icons.
std::string ManifestJson(std::string_view pageUrl);
// That manifest as a data URL.
std::string ManifestUrl(std::string_view pageUrl);

}  // namespace daltrove
