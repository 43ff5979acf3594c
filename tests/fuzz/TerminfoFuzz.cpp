// libFuzzer target for the readers of compiled terminfo entries: any bytes give a colour
// count of -1 or more and capabilities found or not, without reading outside the entry;
// what is not an entry (too short, no magic of either format) has no colours and no
// capability at all.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/Capabilities.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

int Short(std::string_view data, size_t at) {
  return static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view entry(reinterpret_cast<const char*>(data), size);
  int colours = daltrove::TerminfoColoursOf(entry);
  Check(colours >= -1);
  bool anything = colours != -1;
  // The capabilities the program asks for, and every index either table could hold.
  for (int index = 0; index < 600; ++index) {
    anything = daltrove::TerminfoHasBoolean(entry, index) || anything;
    anything = daltrove::TerminfoHasString(entry, index) || anything;
  }
  bool magic = size >= 2 && (Short(entry, 0) == 0432 || Short(entry, 0) == 01036);
  if (size < 12 || !magic) Check(!anything);
  return 0;
}
