// Texts of code-page-437 characters.

#include "ui/Text.h"

namespace daltrove {

// Upper-cases a copy through UpCase and builds runs of one character, whose uint8_t count keeps
// them within 255.
Text UpperCase(std::string_view s) {
  Text upper(s);
  for (char& ch : upper) ch = static_cast<char>(UpCase(static_cast<uint8_t>(ch)));
  return upper;
}

Text Spaces(uint8_t n) {
  return Text(n, ' ');
}

Text Replicate(char ch, uint8_t n) {
  return Text(n, ch);
}

}  // namespace daltrove
