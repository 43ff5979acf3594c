// The page's icons and manifest: base64 by the standard's own examples, every icon built
// in the very file the screenshots tool drew, and the manifest written out whole.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/web/PageInstall.h"

namespace daltrove {
namespace {

std::string Base64Of(std::string_view text) {
  return Base64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PageInstall, Base64AsTheStandardsExamples) {
  // clang-format off
  const struct { const char* text; const char* base64; } cases[] = {
    { "",       ""         },
    { "f",      "Zg=="     },
    { "fo",     "Zm8="     },
    { "foo",    "Zm9v"     },
    { "foob",   "Zm9vYg==" },
    { "fooba",  "Zm9vYmE=" },
    { "foobar", "Zm9vYmFy" },
    { "\xFF\xFE\xFD", "//79" },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Of(c.text), c.base64);
  }
}

TEST(PageInstall, EachIconIsThePictureTheScreenshotsToolDrew) {
  for (int pixels : {16, 32, 48, 128, 256}) {
    SCOPED_TRACE(pixels);
    std::vector<uint8_t> png =
        FileBytes(std::string(DALTROVE_SCREENS_DIR) + "/icon-" + std::to_string(pixels) + ".png");
    ASSERT_GT(png.size(), 24u);
    // A PNG of that size: its signature, and the width and height of its header.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], pixels);
    EXPECT_EQ(png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23], pixels);
    EXPECT_EQ(IconUrl(pixels), "data:image/png;base64," + Base64(png.data(), png.size()));
  }
  EXPECT_EQ(IconUrl(20), "");
}

TEST(PageInstall, TheManifestStartsAtThePageAndNamesTheLargerIcons) {
  std::string page = "https://example.org/x/daltrove.html?/S";
  EXPECT_EQ(ManifestJson(page),
            "{\"name\":\"Daltrove\",\"short_name\":\"Daltrove\","
            "\"description\":\"Converts values between imperial and metric units\","
            "\"start_url\":\"https://example.org/x/daltrove.html?/S\","
            "\"display\":\"standalone\",\"orientation\":\"any\","
            "\"background_color\":\"#111111\",\"theme_color\":\"#000000\",\"icons\":["
            "{\"src\":\"" +
                IconUrl(48) +
                "\",\"sizes\":\"48x48\",\"type\":\"image/png\",\"purpose\":\"any\"},"
                "{\"src\":\"" +
                IconUrl(128) +
                "\",\"sizes\":\"128x128\",\"type\":\"image/png\",\"purpose\":\"any\"},"
                "{\"src\":\"" +
                IconUrl(256) +
                "\",\"sizes\":\"256x256\",\"type\":\"image/png\",\"purpose\":\"any\"}]}");
  // An address's quotes, backslashes and control characters are escaped.
  std::string json = ManifestJson("file:///a\"b\\c\x01.html");
  EXPECT_NE(json.find("\"start_url\":\"file:///a\\\"b\\\\c\\u0001.html\""), std::string::npos)
      << json;
  EXPECT_EQ(ManifestUrl(page),
            "data:application/manifest+json;base64," + Base64Of(ManifestJson(page)));
}

}  // namespace
}  // namespace daltrove
