// What the fuzz targets share: a property that must hold (one that fails aborts, which
// libFuzzer reports with its input), and an input cut in two at a separator.
#pragma once

#include <cstdlib>
#include <string_view>
#include <utility>

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// The bytes before the first separator, and those after it (none without a separator).
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view bytes,
                                                             char separator) {
  size_t at = bytes.find(separator);
  if (at == std::string_view::npos) return {bytes, {}};
  return {bytes.substr(0, at), bytes.substr(at + 1)};
}

}  // namespace fuzz
