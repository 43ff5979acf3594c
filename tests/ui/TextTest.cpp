// Upper-casing as hot keys, the entry field and the command-line switches share it:
// a to z only, whatever else the code page holds.

#include <gtest/gtest.h>

#include "ui/Text.h"

namespace daltrove {
namespace {

TEST(UpperCase, ChangesOnlyAToZ) {
  const struct {
    const char* text;
    const char* upper;
  } cases[] = {
      {"/s/b/c", "/S/B/C"},
      {"az AZ {`@[}", "AZ AZ {`@[}"},    // the neighbours of a, z, A and Z stay
      {"\201\202\244", "\201\202\244"},  // accented letters of code page 437
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpperCase(c.text), c.upper);
  }
}

}  // namespace
}  // namespace daltrove
