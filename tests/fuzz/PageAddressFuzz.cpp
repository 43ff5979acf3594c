// libFuzzer target for the page's address: the bytes up to the first newline are the
// query, the rest the fragment. Whatever they hold, the tail is empty or a space and its
// parts, printable ASCII only, no longer than the address; an address without '%' and
// '+' gives each part with its lead ('?', '#') taken off, as it is but for the page's own
// pieces and what is not printable ASCII.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/web/PageAddress.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

bool Printable(char c) {
  return c >= 0x20 && c < 0x7F;
}

// The tail of an address without escapes: for each part, a space and its pieces between
// '&'s but the page's own (keys, scale=..., aspect=...), joined by '&' as they stood, each
// with its printable characters; a part with no piece left adds nothing.
std::string PlainTail(std::string_view query, std::string_view fragment) {
  std::string tail;
  for (auto [part, lead] : {std::pair{query, '?'}, std::pair{fragment, '#'}}) {
    if (!part.empty() && part[0] == lead) part.remove_prefix(1);
    if (part.empty()) continue;
    std::string kept;
    bool any = false;
    size_t start = 0;
    for (;;) {
      size_t amp = part.find('&', start);
      std::string_view piece = part.substr(start, amp - start);
      bool own =
          piece == "keys" || piece.substr(0, 6) == "scale=" || piece.substr(0, 7) == "aspect=";
      if (!own) {
        if (any) kept += '&';
        any = true;
        for (char c : piece) {
          if (Printable(c)) kept += c;
        }
      }
      if (amp == std::string_view::npos) break;
      start = amp + 1;
    }
    if (any) tail += ' ' + kept;
  }
  return tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view address(reinterpret_cast<const char*>(data), size);
  auto [query, fragment] = fuzz::SplitAt(address, '\n');
  std::string tail = daltrove::CommandTailOfAddress(query, fragment);
  Check(tail.empty() || tail[0] == ' ');
  for (char c : tail) Check(Printable(c));
  Check(tail.size() <= query.size() + fragment.size() + 2);
  if (address.find_first_of("%+") == std::string_view::npos) {
    Check(tail == PlainTail(query, fragment));
  }
  daltrove::Fit fit = daltrove::FitOfAddress(query, fragment);
  Check(fit.scaling == daltrove::Scaling::Whole || fit.scaling == daltrove::Scaling::Fill);
  return 0;
}
