// The command tail from the page's address.

#include "platform/web/PageAddress.h"

namespace daltrove {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends one part, decoded; a '%' without two hex digits stands for itself.
void AppendPart(std::string& tail, std::string_view part, char lead, bool plusIsSpace) {
  if (!part.empty() && part.front() == lead) part.remove_prefix(1);
  if (part.empty()) return;
  tail += ' ';
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    int high = i + 2 < part.size() ? HexDigit(part[i + 1]) : -1;
    int low = i + 2 < part.size() ? HexDigit(part[i + 2]) : -1;
    if (c == '%' && high >= 0 && low >= 0) {
      c = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      c = ' ';
    }
    if (c >= 0x20 && c < 0x7F) tail += c;
  }
}

}  // namespace

std::string CommandTailOfAddress(std::string_view query, std::string_view fragment) {
  std::string tail;
  AppendPart(tail, query, '?', true);
  AppendPart(tail, fragment, '#', false);
  return tail;
}

}  // namespace daltrove
