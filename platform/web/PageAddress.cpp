// The command tail and the picture's fit from the page's address.

#include "platform/web/PageAddress.h"

#include <vector>

namespace daltrove {

namespace {

constexpr std::string_view ScaleName = "scale=";
constexpr std::string_view AspectName = "aspect=";
constexpr std::string_view KeysName = "keys";

// Takes both letter cases and gives -1 for anything else, so a caller can tell a bad digit from
// the digit 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A piece decoded; a '%' without two hex digits stands for itself.
std::string Decoded(std::string_view piece, bool plusIsSpace) {
  std::string text;
  for (size_t i = 0; i < piece.size(); ++i) {
    char c = piece[i];
    // Both digits are looked up only when they lie inside the piece, so a '%' near its end stays
    // as it is. With "%3A" the digits 3 and 10 give 58, a ':'.
    int high = i + 2 < piece.size() ? HexDigit(piece[i + 1]) : -1;
    int low = i + 2 < piece.size() ? HexDigit(piece[i + 2]) : -1;
    if (c == '%' && high >= 0 && low >= 0) {
      c = static_cast<char>(high * 16 + low);
      // Steps over both digits, so decoded text is not decoded again: "%2541" ends as "%41".
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      c = ' ';
    }
    text += c;
  }
  return text;
}

// The scale and aspect names match as prefixes, so an unknown value such as "scale=big" is kept
// out of the tail too; "keys" must be the whole piece, and "keys=1" goes to the program.
bool PageOwn(std::string_view piece) {
  return piece == KeysName || piece.substr(0, ScaleName.size()) == ScaleName ||
         piece.substr(0, AspectName.size()) == AspectName;
}

// The part after its lead, cut at each '&' into decoded pieces.
std::vector<std::string> Pieces(std::string_view part, char lead, bool plusIsSpace) {
  if (!part.empty() && part.front() == lead) part.remove_prefix(1);
  std::vector<std::string> pieces;
  if (part.empty()) return pieces;
  for (size_t start = 0;;) {
    size_t amp = part.find('&', start);
    // Cutting comes before decoding, so a "%26" becomes an '&' inside its piece and separates
    // nothing. For the last piece amp is npos, and substr stops at the end of the part.
    pieces.push_back(Decoded(part.substr(start, amp - start), plusIsSpace));
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return pieces;
}

// Appends one part: its pieces that are not the page's own, joined by '&' as they stood.
void AppendPart(std::string& tail, std::string_view part, char lead, bool plusIsSpace) {
  std::string kept;
  bool first = true;
  for (const std::string& piece : Pieces(part, lead, plusIsSpace)) {
    if (PageOwn(piece)) continue;
    if (!first) kept += '&';
    first = false;
    for (char c : piece) {
      if (c >= 0x20 && c < 0x7F) kept += c;
    }
  }
  // A part with no piece left for the program adds nothing, not even the space.
  if (first) return;
  tail += ' ';
  tail += kept;
}

void TakeFit(Fit& fit, std::string_view part, char lead, bool plusIsSpace) {
  for (const std::string& piece : Pieces(part, lead, plusIsSpace)) {
    std::string_view view = piece;
    // Each match overwrites the one before, so the last known value wins, within a part and from
    // one part to the next.
    if (view == "scale=whole") fit.scaling = Scaling::Whole;
    if (view == "scale=fill") fit.scaling = Scaling::Fill;
    if (view == "aspect=square") fit.aspect = Aspect::Square;
    if (view == "aspect=4:3") fit.aspect = Aspect::Monitor;
  }
}

bool TakeKeys(std::string_view part, char lead, bool plusIsSpace) {
  for (const std::string& piece : Pieces(part, lead, plusIsSpace)) {
    if (piece == KeysName) return true;
  }
  return false;
}

}  // namespace

std::string CommandTailOfAddress(std::string_view query, std::string_view fragment) {
  std::string tail;
  // "?/S+/B&scale=fill" with "#/C" gives " /S /B /C"; a '+' in the fragment stays a plus.
  AppendPart(tail, query, '?', true);
  AppendPart(tail, fragment, '#', false);
  return tail;
}

Fit FitOfAddress(std::string_view query, std::string_view fragment) {
  Fit fit;
  TakeFit(fit, query, '?', true);
  TakeFit(fit, fragment, '#', false);
  return fit;
}

bool KeysOfAddress(std::string_view query, std::string_view fragment) {
  return TakeKeys(query, '?', true) || TakeKeys(fragment, '#', false);
}

}  // namespace daltrove
